/*
 * Splits a reply-22 payload into its positional sections, then each section into records and
 * fields, and fills one PickRecord list per section. splitSections strips one leading ':' and cuts
 * at each ':' until eleven sections are taken. Records in the value sections keep their two value
 * texts, and section 1 also derives its marker from them through decisionMarker. Records in the
 * code-only sections take their fixed marker from kSectionMarker.
 */
#include "core/files/pick_lists_from_bs.h"

#include "core/text/list_text.h"

namespace qdx {

namespace {

// Markers of the code-only sections, by section number 1-11; 0 where the
// section's records carry values instead.
constexpr std::array<int, kPickSectionCount + 1> kSectionMarker = {0, 0, 1, 3, 2, 4, 0, 0, 0, 0, 5, 6};

// Sections 1 and 6-9 carry two values per record; these are the sections whose kSectionMarker
// entry is 0.
bool hasValues(int section) { return section == 1 || (section >= 6 && section <= 9); }

// Sections are positional, so empty ones between separators count.
QList<QByteArrayView> splitSections(QByteArrayView payload)
{
    if (payload.startsWith(':'))
        payload = payload.sliced(1);
    QList<QByteArrayView> sections;
    qsizetype start = 0;
    // Taking stops after eleven sections, so text past a twelfth ':' is dropped. A trailing ':'
    // yields one more, empty section: "a:" gives "a" and "".
    while (sections.size() < kPickSectionCount) {
        const qsizetype end = payload.indexOf(':', start);
        if (end < 0) {
            sections.append(payload.sliced(start));
            break;
        }
        sections.append(payload.sliced(start, end - start));
        start = end + 1;
    }
    return sections;
}

} // namespace

// A zero ratio counts as not positive. Example: a = 0.5 and b = -1 give 3, while a = 0 and b = 2
// give 1.
int decisionMarker(double decisionRatio, double navigationRatio)
{
    if (decisionRatio > 0)
        return navigationRatio > 0 ? 4 : 3;
    return navigationRatio > 0 ? 1 : 2;
}

PickListsFromBs parsePickListsFromBs(QByteArrayView payload)
{
    PickListsFromBs lists;
    const QList<QByteArrayView> sections = splitSections(payload);
    for (qsizetype s = 0; s < sections.size(); ++s) {
        // Section numbers are 1-based and the lists index from 0, so section 1 fills sections[0].
        const int section = static_cast<int>(s) + 1;
        auto& out = lists.sections[static_cast<size_t>(s)];
        for (const QByteArrayView record : splitListRecords(sections[s])) {
            const QList<QByteArrayView> f = splitListFields(record);
            if (!isListCode(f[0]))
                continue;
            PickRecord r;
            r.code = f[0].toByteArray();
            if (hasValues(section)) {
                if (f.size() < 3)
                    continue;
                r.first = listText(f[1]);
                r.second = listText(f[2]);
                // The value texts are kept as sent. Only section 1 also parses them as numbers, so
                // a non-decimal value drops a record there but not in sections 6-9.
                if (section == 1) {
                    const auto a = parseListDecimal(f[1]);
                    const auto b = parseListDecimal(f[2]);
                    if (!a || !b)
                        continue;
                    r.marker = decisionMarker(*a, *b);
                }
            } else {
                r.marker = kSectionMarker[static_cast<size_t>(section)];
            }
            out.append(std::move(r));
        }
    }
    return lists;
}

} // namespace qdx
