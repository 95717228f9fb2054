/*
 * Builds the address a trading signal plays. The speech builder adds pauses to the text, converts
 * its script to the chosen code page, and appends it percent-encoded byte by byte. The sound
 * builder adds a code and type query chosen by signal words. signalRequestUrl picks between them
 * and prefers speech. Each builder returns nothing when its address fails usableServiceAddress or
 * the result cannot be formed.
 */
#include "core/shell/sound_request.h"

#include "core/link/server_config.h"
#include "core/text/script_convert.h"

#include <QUrlQuery>
#include <array>

namespace qdx {

namespace {

// Eleven characters, so an address of 10 or fewer is refused even when it parses.
constexpr qsizetype kMinServiceAddressLength = 11;
// Both the minimum text length in soundRequestUrl and the six characters that are split into the
// code.
constexpr qsizetype kSoundCodeLength = 6;

const QString kPause = QStringLiteral("，");
const QString kFullStop = QStringLiteral("。");

bool isAsciiDigit(QChar c) { return c >= u'0' && c <= u'9'; }
bool isAsciiUpper(QChar c) { return c >= u'A' && c <= u'Z'; }

const std::array<QString, 5>& speechKeyWords(CodePage page)
{
    static const std::array<QString, 5> traditional = {
        QStringLiteral("或"), QStringLiteral("設定"), QStringLiteral("參考"),
        QStringLiteral("可能"), QStringLiteral("關注")};
    static const std::array<QString, 5> simplified = {
        QStringLiteral("或"), QStringLiteral("设定"), QStringLiteral("参考"),
        QStringLiteral("可能"), QStringLiteral("关注")};
    // Any page other than Big5, GB2312 included, gets the Simplified list.
    return page == CodePage::Big5 ? traditional : simplified;
}

struct SignalWord {
    const char16_t* traditional;
    const char16_t* simplified;
    const char* type;
};

// Checked in this order: a text naming two kinds plays the first.
constexpr SignalWord kSignalWords[] = {
    {u"買進", u"买进", "Buy"},
    {u"賣出", u"卖出", "Sell"},
    {u"頭部", u"头部", "Head"},
    {u"底部", u"底部", "Fundus"},
};

QString encodedQueryValue(const QString& value)
{
    // Pre-encoding keeps '&', '=', '#' and '+' of server text inside the value.
    return QString::fromLatin1(QUrl::toPercentEncoding(value));
}

} // namespace

bool usableServiceAddress(const QString& address)
{
    return address.size() >= kMinServiceAddressLength && isWebAddress(address);
}

QString prepareSpeechText(const QString& text, CodePage page)
{
    const auto& words = speechKeyWords(page);
    QString out;
    // Each input character yields at most two output characters, and a key word of n characters
    // yields n + 1. The extra 2 covers the leading pause and the full stop.
    out.reserve(text.size() * 2 + 2);
    // For "AB 12" the result is "，AB，，1，2。": a leading pause for 'A', one for the space and one
    // before each digit.
    if (!text.isEmpty() && isAsciiUpper(text.front()))
        out += kPause;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == u' ') {
            out += kPause;
        } else if (isAsciiDigit(c)) {
            out += kPause;
            out += c;
        } else if (c >= u'Ａ' && c <= u'Ｚ') {
            out += u' ';
            out += QChar(u'A' + (c.unicode() - u'Ａ'));
        } else if (c >= u'０' && c <= u'９') {
            out += u' ';
            out += QChar(u'0' + (c.unicode() - u'０'));
        } else {
            // The text from i on is matched against each key word in list order, and the first
            // match is copied whole.
            const QStringView rest = QStringView(text).sliced(i);
            const auto word = std::find_if(words.begin(), words.end(),
                                           [&](const QString& w) { return rest.startsWith(w); });
            if (word != words.end()) {
                out += kPause;
                out += *word;
                // Skips the rest of the word; the loop's ++i then moves past its last character.
                i += word->size() - 1;
            } else {
                out += c;
            }
        }
    }
    out += kFullStop;
    return out;
}

QByteArray percentEncodeSpeechBytes(QByteArrayView bytes)
{
    // '~' is unreserved for URLs but the speech services expect it encoded too.
    return bytes.toByteArray().toPercentEncoding(QByteArray(), "~");
}

CodePage speechCodePage(const QString& speechAddress, Region region, TextMode systemMode)
{
    // A case-sensitive substring test anywhere in the address, host or path alike.
    if (speechAddress.contains(QLatin1String("google")))
        return systemMode == TextMode::Big5 ? CodePage::Big5 : CodePage::Gb2312;
    return codePageFor(region);
}

std::optional<QUrl> speechRequestUrl(const QString& speechAddress, const QString& text,
                                     Region region, TextMode systemMode)
{
    if (!usableServiceAddress(speechAddress))
        return std::nullopt;
    const CodePage page = speechCodePage(speechAddress, region, systemMode);
    QString spoken = text;
    // Text arrives in the region's script; a page of the other script gets it
    // converted, so it can be encoded.
    if (region == Region::China && page == CodePage::Big5)
        spoken = simplifiedToTraditional(spoken);
    else if (region == Region::Taiwan && page == CodePage::Gb2312)
        spoken = traditionalToSimplified(spoken);
    const QByteArray encoded =
        percentEncodeSpeechBytes(encodeCodePage(prepareSpeechText(spoken, page), page));
    // The encoded text holds only unreserved characters and "%XX", so appending
    // it cannot change the address's scheme, host or structure.
    const QUrl base(speechAddress, QUrl::StrictMode);
    // The pre-encoded bytes are appended to the encoded base instead of being set through QUrl, so
    // they are not encoded a second time.
    QUrl url = QUrl::fromEncoded(base.toEncoded() + encoded, QUrl::StrictMode);
    // A result that fails strict parsing gives nothing rather than a partly built address.
    if (!url.isValid())
        return std::nullopt;
    return url;
}

std::optional<QUrl> soundRequestUrl(const QString& soundAddress, const QString& text,
                                    Region region)
{
    // The length check keeps first(3) and sliced(3, 3) below inside the text.
    if (!usableServiceAddress(soundAddress) || text.size() < kSoundCodeLength)
        return std::nullopt;
    const char* type = nullptr;
    for (const SignalWord& word : kSignalWords) {
        // China and any other region but Taiwan use the Simplified words.
        const QString needle = QString::fromUtf16(region == Region::Taiwan ? word.traditional
                                                                           : word.simplified);
        if (text.contains(needle)) {
            type = word.type;
            break;
        }
    }
    if (type == nullptr)
        return std::nullopt;
    // "600000" -> "600.000."
    const QString code = text.first(3) + u'.' + text.sliced(3, 3) + u'.';
    QUrl url(soundAddress, QUrl::StrictMode);
    // Starting from the address's own query keeps any items it already has; code and type are
    // added after them.
    QUrlQuery query(url);
    // '.' is unreserved, so "600.000." passes the encoding unchanged.
    query.addQueryItem(QStringLiteral("code"), encodedQueryValue(code));
    query.addQueryItem(QStringLiteral("type"), QString::fromLatin1(type));
    url.setQuery(query);
    return url;
}

std::optional<QUrl> signalRequestUrl(const SoundServices& services, const QString& text,
                                     Region region, TextMode systemMode)
{
    // A usable speech address wins even when its request then fails to build; the sound service is
    // not tried in that case.
    if (usableServiceAddress(services.speech))
        return speechRequestUrl(services.speech, text, region, systemMode);
    return soundRequestUrl(services.sound, text, region);
}

} // namespace qdx
