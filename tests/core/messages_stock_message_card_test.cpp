// The stock message card: replies, wrapping by display width and its cache.
#include "core/messages/display_width.h"
#include "core/messages/stock_message_card.h"
#include "core/market/stock_table.h"
#include "core/text/code_page.h"
#include "core/text/text_mode.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace qdx {
namespace {

// Turns UTF-8 test text into Big5 bytes, so payloads and names carry the bytes the card is fed in
// the Taiwan region.
QByteArray big5(const char* utf8) { return encodeCodePage(QString::fromUtf8(utf8), CodePage::Big5); }

// Builds a loaded table in which every record has the same Big5 name, kind 96, two decimals and
// price scale 100. startTable gets the count before any append, and rows are sorted by code before
// markLoaded.
StockTable tableWith(std::initializer_list<QByteArray> codes)
{
    StockTable table;
    table.startTable(int(codes.size()));
    for (const QByteArray& code : codes) {
        STOCK_NAME r;
        r.setCode(code);
        r.setRawCode(code);
        r.setName(big5("台泥"));
        r.kind = 96;
        r.decimals = 2;
        r.priceScale = 100;
        table.append(r);
    }
    table.sortRunsByCode();
    table.markLoaded();
    return table;
}

TEST(StockMessageCard, AppliesTheRepliesOfItsInstrumentOnly)
{
    const StockTable table = tableWith({"1101", "2330"});
    struct Case {
        const char* name;
        QByteArray payload;
        QByteArray expected;
        bool applied;
    };
    // A payload is code;name;texts separated by ';', checked against an expected code. Only the
    // last case, whose payload names the expected code, is known to the table and has its
    // separators, is applied and sets hasCode. An expected code of "" expects nothing.
    const Case cases[] = {
        {"no separator", "1101", "1101", false},
        {"another instrument", "2330;x;a;", "1101", false},
        {"unknown code", "9999;x;a;", "", false},
        {"code of 15 bytes", "123456789012345;x;a;", "", false},
        {"empty code", ";x;a;", "", false},
        {"its instrument", "1101;" + big5("台泥") + ";a;;;", "1101", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a fresh card, so no code from an earlier apply carries over.
        StockMessageCard card(Region::Taiwan);
        EXPECT_EQ(card.apply(c.payload, c.expected, table), c.applied);
        EXPECT_EQ(card.hasCode(), c.applied);
    }
}

TEST(StockMessageCard, MissingTextsStayEmptyAndLongOnesAreCutOnACharacter)
{
    const StockTable table = tableWith({"1101"});
    StockMessageCard card(Region::Taiwan);
    // 150 Big5 characters of two bytes each make 300 bytes, more than one text keeps.
    QByteArray longText;
    for (int i = 0; i < 150; ++i)
        longText += big5("漲");
    ASSERT_TRUE(card.apply("1101;" + big5("台泥") + ";" + longText + ";;", "1101", table));
    EXPECT_EQ(card.textBytes(0).size(), 198);   // 99 two-byte characters, not 199 bytes
    EXPECT_EQ(card.text(0), QString(99, QChar(u'漲')));
    // The payload ends in ";;", so text 1 is empty and later texts are absent. Each must come back
    // empty, not as leftover bytes.
    for (int i = 1; i < kStockMessageTexts; ++i)
        EXPECT_TRUE(card.textBytes(i).isEmpty()) << i;
}

TEST(StockMessageCard, WrapsByDisplayWidthNeverSplittingACharacter)
{
    struct Case {
        const char* name;
        QString text;
        int columns;
        QStringList lines;
    };
    const Case cases[] = {
        {"ASCII", "abcdefg", 3, {"abc", "def", "g"}},
        {"CJK takes two columns", "漲跌平盤", 5, {"漲跌", "平盤"}},
        {"mixed: a wide character moves to the next line", "a漲跌", 4, {"a漲", "跌"}},
        {"too narrow", "abc", 2, {}},
        {"empty", "", 60, {}},
        // A page 228 columns wide still shows its text, at 199 columns.
        {"wide page", QString(250, QChar(u'x')), 228, {QString(199, QChar(u'x')), QString(51, QChar(u'x'))}},
    };
    // Each wrapped line must fit the column count, with CJK characters taking two columns and
    // ASCII one. A wide character that does not fit moves whole to the next line.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(wrapByDisplayWidth(c.text, c.columns), c.lines);
    }
    // 400 CJK characters at 60 columns: 30 characters a line, none split.
    const QString long400(400, QChar(u'漲'));
    const QStringList lines = wrapByDisplayWidth(long400, 60);
    // At 30 characters a line, 400 characters make 13 full lines and one of 10, hence 14.
    ASSERT_EQ(lines.size(), 14);
    for (const QString& line : lines)
        EXPECT_LE(displayWidth(line), 60);
    // Joining the lines again must give the original text, so wrapping neither drops nor splits a
    // character.
    EXPECT_EQ(lines.join(QString()), long400);
}

TEST(StockMessageCard, CacheRoundTripKeepsTheHiddenText)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const StockTable table = tableWith({"1101"});
    StockMessageCard card(Region::Taiwan);
    QByteArray payload = "1101;" + big5("台泥") + ";";
    // Texts t0 to t(kStockMessageTexts - 1) follow the code and name, so every text field in the
    // cache holds something.
    for (int i = 0; i < kStockMessageTexts; ++i)
        payload += "t" + QByteArray::number(i) + ";";
    ASSERT_TRUE(card.apply(payload, "1101", table));
    ASSERT_TRUE(card.saveCache(dir.path()));
    QFile file(dir.filePath("1101"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // 3008 bytes is 8 + 15 × 200. Text 14 is read at offset 8 + 14 × 200 = 2808 and must be "t14"
    // followed by a zero byte.
    ASSERT_EQ(bytes.size(), 3008);
    EXPECT_EQ(bytes.mid(8 + 14 * 200, 4), QByteArray("t14\0", 4));
    file.close();

    StockMessageCard offline(Region::Taiwan);
    // A second card rebuilds the same texts from the file and the table alone.
    ASSERT_TRUE(offline.loadCache(dir.path(), "1101", table));
    EXPECT_EQ(offline.text(14), QStringLiteral("t14"));
    EXPECT_EQ(offline.text(0), QStringLiteral("t0"));

    // Another size or version: the card shows the instrument without texts.
    for (const QByteArray& bad : {bytes.left(3007), QByteArray(8, '\0') + bytes.mid(8)}) {
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bad);
        file.close();
        // Both broken files make loadCache return false, yet the card still takes its code from
        // the table and shows no texts.
        StockMessageCard broken(Region::Taiwan);
        EXPECT_FALSE(broken.loadCache(dir.path(), "1101", table));
        EXPECT_TRUE(broken.hasCode());
        EXPECT_TRUE(broken.text(0).isEmpty());
    }
}

TEST(StockMessageCard, CacheNamesStayInsideTheWorkDirectory)
{
    struct Case { QByteArray code; QString name; };
    // Dots, both slash kinds and a non-ASCII byte become '%' and two uppercase hex digits, so a
    // code cannot name a parent or a sub-directory. Plain digits pass unchanged, and an empty code
    // gives an empty name.
    const Case cases[] = {
        {"1101", "1101"},
        {"..", "%2E%2E"},
        {"a/b", "a%2Fb"},
        {"a\\b", "a%5Cb"},
        {QByteArray("\x90" "600000"), "%90600000"},
        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code.toStdString());
        EXPECT_EQ(stockMessageFileName(c.code), c.name);
    }
}

TEST(StockMessageCard, BandsCarryTheirLabelsInOrder)
{
    // The text mode is process-wide, so it is saved here and restored at the end. GB mode gives
    // the simplified labels checked below.
    const TextMode saved = currentTextMode();
    setCurrentTextMode(TextMode::Gb);
    const QList<StockMessageBand> bands = stockMessageBands();
    ASSERT_EQ(bands.size(), 3);
    EXPECT_EQ(bands[2].title, QStringLiteral("以收盘价预测明日各项解盘"));
    EXPECT_TRUE(bands[2].teal);
    // Taken band by band, the lines must number their texts 0, 1, 2 and so on without a gap or
    // repeat, ending at kStockMessageShown.
    int next = 0;
    for (const StockMessageBand& band : bands)
        for (const StockMessageLine& line : band.lines)
            EXPECT_EQ(line.text, next++);
    EXPECT_EQ(next, kStockMessageShown);
    EXPECT_EQ(bands[1].lines[3].label, QStringLiteral("今日早场风险解盘："));
    setCurrentTextMode(saved);
}

} // namespace
} // namespace qdx
