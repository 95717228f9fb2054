// Requests a signal plays: the speech service's encoded text and the sound
// service's code-and-kind query, with the code page chosen by service, region
// and system script.
#include "core/shell/sound_request.h"

#include <QUrlQuery>
#include <gtest/gtest.h>
#include <optional>

using namespace qdx;

namespace {

// The two speech addresses end in their text parameter, so the expected output is the address
// followed directly by the encoded text. The cases named "google:" use kGoogleSpeech and expect
// the code page to follow the system's TextMode. With kSpeech the region's page is used unchanged.
const QString kSpeech = QStringLiteral("http://tts.example/say?t=");
const QString kGoogleSpeech = QStringLiteral("http://translate.google.example/tts?q=");
const QString kSound = QStringLiteral("http://snd.example/play.asp?");

struct SpeechCase {
    const char* name;
    // Held by reference, so it must name one of the namespace-level strings above, which outlive
    // the case array.
    const QString& address;
    Region region;
    TextMode system;
    const char16_t* text;
    const char* encoded;   // what follows the address, bytes of the chosen code page
};

} // namespace

// Every case must produce a URL, including the empty text. Empty text still gets the closing
// bytes, so the result is never the bare address.
TEST(SoundRequest, SpeechTextIsMarkedAndEncodedInTheChosenCodePage)
{
    const SpeechCase cases[] = {
        {"digits and spaces, GB2312", kSpeech, Region::China, TextMode::Gb, u"600000 买进",
         "%A3%AC6%A3%AC0%A3%AC0%A3%AC0%A3%AC0%A3%AC0%A3%AC%C2%F2%BD%F8%A1%A3"},
        // Big5 trail bytes that are ASCII letters stay unencoded, byte by byte.
        {"key word and digits, Big5", kSpeech, Region::Taiwan, TextMode::Big5, u"設定 2330",
         "%A1A%B3%5D%A9w%A1A%A1A2%A1A3%A1A3%A1A0%A1C"},
        {"Big5 key words", kSpeech, Region::Taiwan, TextMode::Big5, u"可能參考",
         "%A1A%A5i%AF%E0%A1A%B0%D1%A6%D2%A1C"},
        {"GB2312 key words", kSpeech, Region::China, TextMode::Gb, u"或设定",
         "%A3%AC%BB%F2%A3%AC%C9%E8%B6%A8%A1%A3"},
        {"google: China text to Big5 on a Traditional system", kGoogleSpeech, Region::China,
         TextMode::Big5, u"买进", "%B6R%B6i%A1C"},
        {"google: Taiwan text to GB2312 in GB mode, GB key word", kGoogleSpeech, Region::Taiwan,
         TextMode::Gb, u"關注", "%A3%AC%B9%D8%D7%A2%A1%A3"},
        {"other service: region's page, no conversion", kSpeech, Region::Taiwan, TextMode::Gb,
         u"關注", "%A1A%C3%F6%AA%60%A1C"},
        {"full-width letters and digits", kSpeech, Region::China, TextMode::Gb, u"ＡＢ１",
         "%20A%20B%201%A1%A3"},
        {"leading upper-case letter", kSpeech, Region::Taiwan, TextMode::Big5, u"ABC",
         "%A1AABC%A1C"},
        {"URL delimiters stay inside the text", kSpeech, Region::China, TextMode::Gb,
         u"a&b=c#d?e/f+", "a%26b%3Dc%23d%3Fe%2Ff%2B%A1%A3"},
        {"empty text", kSpeech, Region::China, TextMode::Gb, u"", "%A1%A3"},
    };
    for (const SpeechCase& c : cases) {
        SCOPED_TRACE(c.name);
        const auto url = speechRequestUrl(c.address, QString::fromUtf16(c.text), c.region, c.system);
        ASSERT_TRUE(url.has_value());
        // The address passes through byte for byte and the text follows with no separator; this is
        // why the service addresses end in "=".
        EXPECT_EQ(url->toEncoded(), c.address.toLatin1() + c.encoded);
        // Reserved characters in the text are percent-encoded, so the host stays that of the
        // service address.
        EXPECT_EQ(url->host(), QUrl(c.address).host());
    }
}

TEST(SoundRequest, SpeechEncodingLeavesOnlyUnreservedBytes)
{
    // '-', '_' and '.' stay as they are while '~' is encoded. A space becomes %20 rather than '+'.
    // After the high byte \xA1 only that byte is encoded and the following 'A' is kept.
    EXPECT_EQ(percentEncodeSpeechBytes("Az09-_.~ +%\xA1\x41"), "Az09-_.%7E%20%2B%25%A1A");
}

TEST(SoundRequest, SoundQueryNamesCodeAndSignalKind)
{
    struct Case {
        Region region;
        const char16_t* text;
        // The code is the first six characters, split three and three with a '.' after each half,
        // so "600000" gives "600.000.". The signal kind comes from a word in the region's own
        // script. Text shorter than six characters gives no URL.
        const char* query;   // nullptr: nothing is played
    };
    const Case cases[] = {
        {Region::Taiwan, u"600000 台積電 買進訊號", "code=600.000.&type=Buy"},
        {Region::China, u"600000 卖出", "code=600.000.&type=Sell"},
        {Region::China, u"000001 头部", "code=000.001.&type=Head"},
        {Region::Taiwan, u"000001 底部", "code=000.001.&type=Fundus"},
        {Region::Taiwan, u"600000 賣出後 買進", "code=600.000.&type=Buy"},   // Buy is checked first
        {Region::Taiwan, u"2330  頭部", "code=233.0%20%20.&type=Head"},
        {Region::Taiwan, u"6&#=%+買進", "code=6%26%23.%3D%25%2B.&type=Buy"},
        {Region::China, u"600000 買進", nullptr},    // Traditional word in the China region
        {Region::Taiwan, u"600000 觀察", nullptr},
        {Region::Taiwan, u"6000買", nullptr},        // shorter than a code: nothing read past it
        {Region::Taiwan, u"買進", nullptr},
        {Region::Taiwan, u"", nullptr},
    };
    for (const Case& c : cases) {
        const QString text = QString::fromUtf16(c.text);
        SCOPED_TRACE(text.toStdString());
        const auto url = soundRequestUrl(kSound, text, c.region);
        if (c.query == nullptr) {
            EXPECT_FALSE(url.has_value());
            continue;
        }
        ASSERT_TRUE(url.has_value());
        // Compared fully encoded, so spaces show as %20 and '&', '#', '=', '%', '+' in the code
        // show escaped.
        EXPECT_EQ(url->query(QUrl::FullyEncoded), QString::fromLatin1(c.query));
        // Exactly two items: nothing in the code text may split into extra query items.
        EXPECT_EQ(QUrlQuery(*url).queryItems().size(), 2);
        // The trailing '?' of kSound leaves no stray empty item once the query is built.
        EXPECT_EQ(url->toString(QUrl::RemoveQuery), QStringLiteral("http://snd.example/play.asp"));
    }
}

TEST(SoundRequest, ServerTextInTheCodeCannotAddQueryItems)
{
    const auto url = soundRequestUrl(kSound, QStringLiteral("6&#=%+買進"), Region::Taiwan);
    ASSERT_TRUE(url.has_value());
    const QUrlQuery query(*url);
    // Decoded, the code value still holds the raw characters, with the two '.' separators in
    // place.
    EXPECT_EQ(query.queryItemValue(QStringLiteral("code"), QUrl::FullyDecoded),
              QStringLiteral("6&#.=%+."));
    EXPECT_EQ(query.queryItemValue(QStringLiteral("type")), QStringLiteral("Buy"));
    // A '#' in the code is escaped, so it does not start a fragment.
    EXPECT_TRUE(url->fragment().isEmpty());
}

TEST(SoundRequest, SoundQueryKeepsTheServiceAddressOwnQuery)
{
    const auto url = soundRequestUrl(QStringLiteral("http://snd.example/play?v=2"),
                                     QStringLiteral("600000 買進"), Region::Taiwan);
    ASSERT_TRUE(url.has_value());
    // The address's own "v=2" stays first and the new items are joined to it with '&'.
    EXPECT_EQ(url->toEncoded(), QByteArray("http://snd.example/play?v=2&code=600.000.&type=Buy"));
}

TEST(SoundRequest, ServiceChoiceAndAddressChecks)
{
    const QString text = QStringLiteral("600000 買進");
    struct Case {
        const char* name;
        const char* speech;
        const char* sound;
        const char* expectedHost;   // nullptr: nothing is played
    };
    // Speech is preferred whenever its address is accepted; otherwise the sound address is tried.
    // A "javascript:" address is not accepted as speech, a "file:" address is refused, and an
    // address of 10 characters is too short.
    const Case cases[] = {
        {"speech wins over sound", "http://tts.example/say?t=", "http://snd.example/p?", "tts.example"},
        {"sound without speech", "", "http://snd.example/p?", "snd.example"},
        {"script address is no speech service", "javascript:alert(1)//", "http://snd.example/p?",
         "snd.example"},
        {"file address refused", "", "file:///etc/passwd?", nullptr},
        {"address of 10 characters is too short", "", "http://a/?", nullptr},
        {"no service", "", "", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const SoundServices services{QString::fromLatin1(c.speech), QString::fromLatin1(c.sound)};
        const auto url = signalRequestUrl(services, text, Region::Taiwan, TextMode::Big5);
        if (c.expectedHost == nullptr) {
            EXPECT_FALSE(url.has_value());
            continue;
        }
        ASSERT_TRUE(url.has_value());
        EXPECT_EQ(url->host(), QString::fromLatin1(c.expectedHost));
        // Every accepted case here yields an http URL.
        EXPECT_TRUE(url->scheme() == QLatin1String("http"));
    }
}
