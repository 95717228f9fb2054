// The minute chart's information column and energy strip: which texts in
// which colours for a bar, in both regions.
#include "core/charts/minute_chart_panel.h"

#include "core/text/code_page.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace qdx {
namespace {

// Colours are stored with red in the low byte and blue in the third, as kRed and kBlue show.
constexpr uint32_t kRed = 0x000000FF;
constexpr uint32_t kLime = 0x0000FF00;
constexpr uint32_t kWhite = 0x00FFFFFF;
constexpr uint32_t kBlue = 0x00FF0000;
constexpr uint32_t kSilver = 0x00C0C0C0;

// Same as in the model test: the array is cleared and its last byte stays zero.
void setState(K_MIN_BAR& bar, const char* code)
{
    bar.state = {};
    for (size_t i = 0; code[i] != 0 && i + 1 < bar.state.size(); ++i)
        bar.state[i] = code[i];
}

QString u(const char* text) { return QString::fromUtf8(text); }

// Four bars and the forecast of a Taiwan stock "2330", two decimals.
MinuteSeries taiwanSeries()
{
    MinuteSeries series(5);
    series.ResetBars(5);
    series.header.stock.setCode("2330");
    series.header.stock.kind = 96;
    series.header.setDecimals(2);
    series.header.flags.belowLetters = true;
    // Bar by bar the close goes up, stays flat, falls and stays flat, which gives each colour case
    // against the previous close.
    const double closes[] = {100, 101, 101, 99.5, 99.5};
    for (int i = 0; i < 5; ++i) {
        K_MIN_BAR& bar = series[i];
        bar.open = 100;
        bar.close = closes[i];
        // A high of close + 1.36 over a low of close - 1 puts bar 1's middle at (102.36 + 100) / 2
        // = 101.18, the price in the status cases.
        bar.high = closes[i] + 1.36;
        bar.low = closes[i] - 1;
        bar.decision = 100.5;
        // Bar 1 gets a navigation of 0, so its panel has an empty navigation line.
        bar.navigation = i == 1 ? 0 : 100.25;
    }
    return series;
}

TEST(MinuteChartPanelTest, PricesAreColouredAgainstThePreviousClose)
{
    const MinuteSeries series = taiwanSeries();
    MinutePanelOptions options;
    options.region = Region::Taiwan;
    options.trendUp = 0x00112233;
    options.trendDown = 0x00445566;

    // Bar 0 has no previous bar, so its close is compared with itself: +0.00 and white.
    const MinutePanel first = minutePanel(series, 0, options);
    EXPECT_EQ(first.close, (PanelLine{u("收:100.00(+0.00)"), kWhite}));   // bar 0: against itself
    EXPECT_EQ(first.decision, (PanelLine{u("決策價:100.50"), 0x00FF9600u}));
    // Close 100 is below navigation 100.25, so the line takes options.trendDown. Bar 3, at 99.5,
    // does the same.
    EXPECT_EQ(first.navigation, (PanelLine{u("導航線:100.25"), 0x00445566u}));
    EXPECT_EQ(first.periodLine, u(" 5分線"));

    const MinutePanel second = minutePanel(series, 1, options);
    // 101 against bar 0's close of 100 gives +1.00 and red.
    EXPECT_EQ(second.close, (PanelLine{u("收:101.00(+1.00)"), kRed}));
    // Open and low, both 100, equal the previous close and stay white.
    EXPECT_EQ(second.open, (PanelLine{u("開:100.00"), kWhite}));
    EXPECT_EQ(second.low, (PanelLine{u("低:100.00"), kWhite}));
    // The decision line's colour changes once the close, 101, is above the decision price of
    // 100.5.
    EXPECT_EQ(second.decision.colour, 0x000096FFu);
    EXPECT_TRUE(second.navigation.text.isEmpty());   // no line on this bar

    const MinutePanel fourth = minutePanel(series, 3, options);
    // 99.5 against bar 2's close of 101 gives -1.50 and lime.
    EXPECT_EQ(fourth.close, (PanelLine{u("收:99.50(-1.50)"), kLime}));
    EXPECT_EQ(fourth.navigation.colour, 0x00445566u);

    // An index outside 0-4 gives an empty panel rather than reading past the bars.
    EXPECT_TRUE(minutePanel(series, 5, options).title.isEmpty());
    EXPECT_TRUE(minutePanel(series, -1, options).title.isEmpty());
}

TEST(MinuteChartPanelTest, TheStatusWithItsSuggestedPriceOrSilverWhenTheCodeDoesNotFit)
{
    MinuteSeries series = taiwanSeries();
    setState(series[1], "S");
    // Bar 1 opens short after a bar with no state. Bar 2 repeats the same code, so it opens
    // nothing and shows only the label.
    setState(series[2], "S");     // already short: no status
    setState(series[3], "LB");
    MinutePanelOptions options;
    options.region = Region::Taiwan;

    // Futures wording for a Taiwan stock; the middle of the bar, 101.18,
    // cut to the tick of 0.5 from 100 up.
    const MinutePanel opened = minutePanel(series, 1, options);
    // The loop joins every piece except the last two, so at least three pieces must exist.
    ASSERT_GE(opened.status.size(), 3u);
    QString text;
    for (size_t k = 0; k + 2 < opened.status.size(); ++k)
        text += opened.status[k].text;
    EXPECT_EQ(text, u("狀態：　參考空開　　 101.00"));
    EXPECT_EQ(opened.status.front().colour, kBlue);

    const MinutePanel repeated = minutePanel(series, 2, options);
    // With no opening, only the silver label remains.
    EXPECT_EQ(repeated.status.front(), (PanelLine{u("狀態："), kSilver}));
    // The label plus two padding lines, so the panel keeps the same height.
    EXPECT_EQ(repeated.status.size(), 3u);   // padded to two lines below

    const MinutePanel closed = minutePanel(series, 3, options);
    EXPECT_EQ(closed.status.front().colour, kRed);   // a code that buys

    // A China A share reads the margin wording, unrounded, in Simplified.
    MinuteSeries china = taiwanSeries();
    // Kind 1, market 1 and the China region select the margin wording. The price is left at the
    // bar's middle, 101.18, without the tick rounding the Taiwan case applied.
    china.header.stock.setCode("1600000");
    china.header.stock.kind = 1;
    china.header.stock.market = 1;
    setState(china[1], "S");
    options.region = Region::China;
    text.clear();
    const MinutePanel margin = minutePanel(china, 1, options);
    for (size_t k = 0; k + 2 < margin.status.size(); ++k)
        text += margin.status[k].text;
    EXPECT_EQ(text, u("状态：参考卖出或融券 101.18"));
}

TEST(MinuteChartPanelTest, BreakoutsAddTheirWordingAndLevel)
{
    MinuteSeries series = taiwanSeries();
    // 'U' and 'D' mark breakouts up and down. Each line names breakLevel with the series' two
    // decimals.
    series[2].display = 'U';
    series[2].breakLevel = 102.5;
    series[3].display = 'D';
    series[3].breakLevel = 98;
    MinutePanelOptions options;
    options.region = Region::China;
    const MinutePanel up = minutePanel(series, 2, options);
    // The lambda compares whole lines, text and colour together, so a wrong colour fails the
    // check.
    const auto has = [](const MinutePanel& panel, const PanelLine& line) {
        return std::find(panel.status.begin(), panel.status.end(), line) != panel.status.end();
    };
    EXPECT_TRUE(has(up, {u("突破102.50可能回档"), kBlue}));
    const MinutePanel down = minutePanel(series, 3, options);
    EXPECT_TRUE(has(down, {u("跌破98.00可能反弹"), kRed}));
    QString joined;
    // The oversold remark is checked on the joined text because it may be split across several
    // status lines.
    for (const PanelLine& line : down.status)
        joined += line.text;
    EXPECT_TRUE(joined.contains(u("超跌，关注可能底部")));
}

TEST(MinuteChartPanelTest, TextPiecesNeverSplitACharacter)
{
    // Twenty bytes hold ten two-byte characters, or an ASCII letter and nine.
    const std::vector<QString> pieces = codePagePieces(u("a參考多開參考多開參考多開"), Region::Taiwan, 20);
    // 1 + 9 × 2 = 19 bytes. The tenth two-byte character would make 21, so it starts the second
    // piece.
    ASSERT_EQ(pieces.size(), 2u);
    EXPECT_EQ(pieces[0], u("a參考多開參考多開參"));
    EXPECT_EQ(pieces[1], u("考多開"));
    for (const QString& piece : pieces)
        EXPECT_LE(encodeCodePage(piece, CodePage::Big5).size(), 20);

    MinuteSeries series = taiwanSeries();
    // Encoded in Big5, the first piece is 16 bytes of characters and brackets plus the space and
    // "99.", which makes 20 bytes, and "50" spills into a second piece.
    const QByteArray signal = encodeCodePage(u("多平(停損)並空開 99.50"), CodePage::Big5);
    std::copy(signal.begin(), signal.end(), series[3].signalText.begin());
    const MinutePanel panel = minutePanel(series, 3, {Region::Taiwan});
    EXPECT_EQ(panel.signalText, (std::vector<QString>{u("多平(停損)並空開 99."), u("50")}));
}

TEST(MinuteChartPanelTest, ReadoutsOfTheShownPanes)
{
    MinuteSeries series = taiwanSeries();
    series[2].invRetail = -5;
    series[2].invMid = 7;
    series[2].invLarge = 3;
    series[2].invMain = 12;
    series[2].invTrend = -1.5;
    series[2].invTendency = 2.25;
    MinutePanelOptions options;
    options.region = Region::Taiwan;
    options.trendPane = true;
    options.energyPane = true;
    options.inventoryPane = true;
    options.inventoryMode = 4;
    const MinutePanel panel = minutePanel(series, 2, options);
    // Seven lines: one for trend, four for energy and two for inventory mode 4.
    ASSERT_EQ(panel.readouts.size(), 7u);
    // close 101 against navigation 100.25: a head of 0.75 / 100.25 %.
    EXPECT_EQ(panel.readouts[0], (PanelLine{u("頭底動向:") + u("頭0.75").rightJustified(10), 0x000096E1u}));
    // Each value is right-justified to 10 places after its label.
    EXPECT_EQ(panel.readouts[1], (PanelLine{u("庫存散戶:        -5"), 0x00008000u}));
    // A positive main inventory of 12 is shown in red.
    EXPECT_EQ(panel.readouts[4], (PanelLine{u("庫存主力:        12"), kRed}));
    // Trend and tendency are shown with two decimals.
    EXPECT_EQ(panel.readouts[5].text, u("庫存動向:     -1.50"));
    EXPECT_EQ(panel.readouts[6].text, u("庫存趨勢:      2.25"));

    // Spot contracts have no large-holder line; the forecast bar keeps the
    // inventory lines reserved but empty.
    series.header.stock.kind = 5;
    const MinutePanel spot = minutePanel(series, 4, options);
    // One trend line, three energy lines and two inventory lines.
    ASSERT_EQ(spot.readouts.size(), 6u);
    EXPECT_TRUE(spot.readouts[2].text.startsWith(u("庫存實戶")));
    EXPECT_TRUE(spot.readouts[3].text.startsWith(u("庫存主力")));
    // On the forecast bar, index 4, the two inventory lines are kept but left empty.
    EXPECT_TRUE(spot.readouts[4].text.isEmpty());
    EXPECT_TRUE(spot.readouts[5].text.isEmpty());

    options.inventoryMode = 1;
    options.trendPane = options.energyPane = false;
    // With trend and energy off, inventory mode 1 gives a single readout line.
    EXPECT_EQ(minutePanel(series, 2, options).readouts.size(), 1u);
}

TEST(MinuteChartPanelTest, EnergyReadingStatementsAndStrength)
{
    MinuteSeries series = taiwanSeries();
    K_MIN_BAR& c = series[3];
    c.mainForce = 5;
    c.invMain = 0;          // main force buys back its short
    c.largeHolder = -2;
    c.invLarge = 4;         // large holders take profit
    // A positive mainForce with invMain 0 gives the main-force statement, and a negative
    // largeHolder with invLarge 4 gives the large-holder one, in that order after the label.
    EXPECT_EQ(minuteEnergyReading(series, 3, Region::Taiwan), u("力道狀態:主力放空回補.大戶調節."));

    // Each case puts a code on bar 3, picks a region and changes only the fields its set function
    // names, starting from taiwanSeries' bars. The result must end with the strength sentence.
    struct Case {
        const char* what;
        const char* code;
        Region region;
        void (*set)(MinuteSeries&);
        const char* strength;
    };
    const Case cases[] = {
        {"A1 with T3: strong", "B", Region::China,
         [](MinuteSeries& s) {
             // The medium case's bar-3 values plus invLarge 0, a bar-2 invMain of 0 and mainForce
             // 1 on bars 1 and 2 raise the sentence to strong.
             s[3].invRetail = -1; s[3].invLarge = 0; s[3].invMain = 3; s[3].mainForce = 2; s[2].invMain = 0;
             s[1].mainForce = 1; s[2].mainForce = 1;
         },
         "目前多方能量强,可能涨势强(参考买进)."},
        {"A1 alone: medium", "B", Region::China,
         [](MinuteSeries& s) { s[3].invRetail = -1; s[3].invMain = 3; s[3].mainForce = 2; },
         "目前多方能量中等,可能涨(参考买进)."},
        {"B1 without N: fair", "B", Region::China,
         [](MinuteSeries& s) { s[3].invRetail = -1; s[3].invMain = 3; s[3].mainForce = 2; s[2].invMain = 4; },
         "目前多方能量还可以,可能小涨(参考酌量买进)."},
        {"W: short of energy", "B", Region::China,
         [](MinuteSeries& s) { s[3].invRetail = 1; s[3].invLarge = -1; s[3].invMain = -1; },
         "目前多方能量不足,可能不涨(观望)."},
        {"nothing: weak", "B", Region::China, [](MinuteSeries&) {}, "目前多方能量弱,可能盘整(观望)."},
        {"A2 counts in Taiwan", "B", Region::Taiwan,
         [](MinuteSeries& s) { s[3].invRetail = -1; s[3].invLarge = 2; s[3].largeHolder = 1; },
         "目前多方能量中等,可能漲(參考買進)."},
        {"A2 does not count in China", "B", Region::China,
         [](MinuteSeries& s) { s[3].invRetail = -1; s[3].invLarge = 2; s[3].largeHolder = 1; },
         "目前多方能量弱,可能盘整(观望)."},
        {"the short side reverses the signs", "S", Region::China,
         [](MinuteSeries& s) { s[3].invRetail = 1; s[3].invMain = -3; s[3].mainForce = -2; },
         "目前空方能量中等,可能跌(参考放空)."},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        // A fresh series for each case, so fields set by one case cannot change the next.
        MinuteSeries s = taiwanSeries();
        setState(s[3], k.code);
        k.set(s);
        // Only the ending is checked, because the statements before the strength sentence change
        // with the fields.
        EXPECT_TRUE(minuteEnergyReading(s, 3, k.region).endsWith(u(k.strength)))
            << minuteEnergyReading(s, 3, k.region).toStdString();
    }
    // Only from bar 2 on, and only for a status that opens.
    MinuteSeries early = taiwanSeries();
    setState(early[1], "B");
    // Bar 1 is before bar 2, so only the label comes back.
    EXPECT_EQ(minuteEnergyReading(early, 1, Region::China), u("力道状态:"));
    setState(early[3], "LS");
    // "LS" does not open a position, so again only the label comes back.
    EXPECT_EQ(minuteEnergyReading(early, 3, Region::China), u("力道状态:"));
}

} // namespace
} // namespace qdx
