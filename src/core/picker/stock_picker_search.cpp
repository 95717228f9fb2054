/*
 * Searches the picker's candidate records for what the user types. setCandidates prepares each
 * record once: its shown code, its name split into single bytes and double-byte characters (each
 * with its reading initials and a symbol flag), and the name without spaces in plain and upper
 * case. run puts each candidate into at most one group, checked in this order: initials, then
 * China code endings, then code starts, then name substrings. It returns, for China, the matching
 * shortcut entries first, followed by code endings, code starts, initials and names.
 */
#include "core/picker/stock_picker_search.h"

#include "core/config/region.h"
#include "core/market/stock_kind.h"
#include "core/picker/picker_shortcuts.h"
#include "core/text/code_page.h"
#include "core/text/reading_initials.h"

#include <QStringDecoder>
#include <algorithm>

namespace qdx {

namespace {

constexpr char16_t kFullWidthSpace = u'\u3000';

// ASCII and full-width spaces are both removed, so a spaced name and an unspaced one match alike.
QString withoutSpaces(const QString& text)
{
    QString out = text;
    out.remove(QLatin1Char(' '));
    out.remove(QChar(kFullWidthSpace));
    return out;
}

// The code as shown and matched: China codes lose their prefix byte.
QByteArray shownCode(const STOCK_NAME& record, Region region)
{
    const QByteArrayView code = record.codeBytes();
    // Only kinds that have a prefix byte lose it; Taiwan codes are kept whole.
    if (region == Region::China && !code.isEmpty() && kindHasPrefix(record.kind))
        return code.sliced(1).toByteArray();
    return code.toByteArray();
}

bool isSkippableTyped(QChar c)
{
    // Digits, upper-case Latin letters and '*' may match a name's leading single bytes literally.
    return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z') || c == u'*';
}

} // namespace

bool isFullWidthSymbol(uint16_t character, Region region)
{
    // A double-byte pair inside the region's range counts as a full-width symbol, which only a
    // typed '*' matches.
    if (region == Region::China)
        return character >= 0x8080 && character <= 0xB0A0;
    return character >= 0xA140 && character <= 0xA3E1;
}

StockPickerSearch::StockPickerSearch(Region region)
    : region_(region)
{
}

void StockPickerSearch::setCandidates(std::span<const STOCK_NAME> records)
{
    candidates_.clear();
    candidates_.reserve(records.size());
    for (const STOCK_NAME& record : records)
        candidates_.push_back(prepare(record));
}

StockPickerSearch::Candidate StockPickerSearch::prepare(const STOCK_NAME& record) const
{
    Candidate candidate;
    candidate.record = record;
    candidate.code = shownCode(record, region_);

    const CodePage page = codePageFor(region_);
    QByteArray bytes = record.nameBytes().toByteArray();
    // Names are stored in the region's code page, so each pair is decoded with Big5 or GB2312 to
    // find its character.
    QStringDecoder decoder(page == CodePage::Big5 ? "Big5" : "GB2312");
    const QByteArray fullWidthSpace = encodeCodePage(QString(QChar(kFullWidthSpace)), page);
    for (qsizetype i = 0; i < bytes.size();) {
        const auto lead = static_cast<unsigned char>(bytes[i]);
        // Bytes below 0x81 are single-byte characters. ASCII spaces are dropped here, so unit
        // positions line up with the typed text after withoutSpaces.
        if (lead < 0x81 || i + 1 >= bytes.size()) {
            // A lone lead byte at the end cannot be a character; it is kept as a byte.
            if (lead != ' ')
                candidate.units.push_back({bytes[i], false, false, 0});
            ++i;
            continue;
        }
        const QByteArrayView pair(bytes.constData() + i, 2);
        i += 2;
        // Full-width spaces are skipped in the same way, leaving no unit.
        if (pair == fullWidthSpace)
            continue;
        Candidate::Unit unit;
        unit.doubleByte = true;
        const auto trail = static_cast<unsigned char>(pair[1]);
        unit.symbol = isFullWidthSymbol(static_cast<uint16_t>((lead << 8) | trail), region_);
        const QString decoded = decoder.decode(pair);
        // A pair that does not decode to exactly one character keeps no letters, so only '*' can
        // match it, and only when it is a symbol.
        if (decoded.size() == 1)
            unit.letters = readingInitials(decoded.at(0).unicode());
        candidate.units.push_back(unit);
    }
    // name and upperName come from the decoded display name, not from the units, and serve the
    // substring search.
    candidate.name = withoutSpaces(record.displayName(region_));
    candidate.upperName = candidate.name.toUpper();
    return candidate;
}

bool StockPickerSearch::matchesInitials(const Candidate& candidate, const QString& upper) const
{
    const auto& units = candidate.units;
    const qsizetype typed = upper.size();
    // Each typed character matches one unit from the name's start, so the typed text must be a
    // prefix of the units; longer text cannot match.
    if (typed > qsizetype(units.size()))
        return false;
    // A leading run that spells the name's own first characters (a name such
    // as "TCL集团" typed "TCLJT") is taken as it stands.
    qsizetype i = 0;
    // The literal run stops at the first typed character that is not skippable, at a double-byte
    // unit, or at a mismatch. In "TCLJT" the letters T, C and L match bytes, and J and T must then
    // match the initials of the next two characters.
    while (i < typed && isSkippableTyped(upper[i]) && !units[std::size_t(i)].doubleByte
           && QChar(QLatin1Char(units[std::size_t(i)].byte)).toUpper() == upper[i])
        ++i;
    for (; i < typed; ++i) {
        const Candidate::Unit& unit = units[std::size_t(i)];
        if (!unit.doubleByte)
            return false;
        const QChar c = upper[i];
        if (c == u'*') {
            if (!unit.symbol)
                return false;
        } else if (!(typedLetterBit(c) & unit.letters)) {
            return false;
        }
    }
    return true;
}

std::optional<std::vector<STOCK_NAME>> StockPickerSearch::run(const QString& typed) const
{
    // Text over kMaxTypedLength gives no answer at all, which differs from an empty list.
    if (typed.size() > kMaxTypedLength)
        return std::nullopt;
    const QString text = withoutSpaces(typed);
    const QString upper = text.toUpper();
    std::vector<STOCK_NAME> results;
    // Text made only of spaces gives an empty list.
    if (text.isEmpty())
        return results;
    const bool china = region_ == Region::China;
    const QByteArray codeText = text.toLatin1();
    // Text that survives the Latin-1 round trip may be a code; text with any other character is
    // searched only by initials and names.
    const bool codeSearch = text == QString::fromLatin1(codeText);   // codes are Latin text
    // China matches names without regard to case, on the upper-cased text; other regions match the
    // typed case.
    const QString& nameText = china ? upper : text;

    // China code endings need two or more characters and skip records of market 6 and 7.
    std::vector<const Candidate*> codeEnding, codeStart, initials, names;
    for (const Candidate& candidate : candidates_) {
        // Each candidate lands in the first group it fits and never in two, so a match by initials
        // takes it out of the code groups.
        if (matchesInitials(candidate, upper))
            initials.push_back(&candidate);
        else if (china && codeSearch && text.size() >= 2 && candidate.code.endsWith(codeText)
                 && candidate.record.market != 6 && candidate.record.market != 7)
            codeEnding.push_back(&candidate);
        else if (codeSearch && candidate.code.startsWith(codeText))
            codeStart.push_back(&candidate);
        else if ((china ? candidate.upperName : candidate.name).contains(nameText))
            names.push_back(&candidate);
    }
    // By the full code, so Shanghai codes (prefix '0'-'7') come first.
    std::stable_sort(codeEnding.begin(), codeEnding.end(), [](const Candidate* a, const Candidate* b) {
        // stable_sort keeps the candidate order among equal codes.
        return a->record.codeBytes() < b->record.codeBytes();
    });

    if (china)
        results = shortcutsFor(text);
    for (const auto* group : {&codeEnding, &codeStart, &initials, &names})
        for (const Candidate* candidate : *group)
            results.push_back(candidate->record);
    return results;
}

QString pickerRowText(const STOCK_NAME& record, Region region)
{
    const QString name = record.displayName(region);
    // Shortcut records have no code, so their row shows the label of prefix 0 and the raw code.
    if (isPickerShortcut(record))
        return QStringLiteral("%1 %2 %3")
            .arg(MarketLabel(0, false), QString::fromLatin1(record.rawCodeBytes()), name);
    const QString code = QString::fromLatin1(shownCode(record, region));
    if (region == Region::China) {
        const QByteArrayView full = record.codeBytes();
        // An empty China code takes prefix 0 for its label.
        const uint8_t prefix = full.isEmpty() ? 0 : static_cast<uint8_t>(full[0]);
        return QStringLiteral("%1 %2 %3").arg(MarketLabel(prefix, false), code, name);
    }
    return QStringLiteral("%1 %2 %3").arg(PrefixLetter(record.kind), code, name);
}

} // namespace qdx
