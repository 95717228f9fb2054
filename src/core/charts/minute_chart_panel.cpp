/*
 * Builds the information column for one bar: title, period and time; decision and navigation
 * prices; open, high, low and close coloured against the previous close; a status line; the signal
 * text; and the readouts of the open panes. The status line comes from the signal machine run from
 * bar 0, plus the breakout hint. Status and signal text are split into pieces of at most 20 bytes
 * in the region's code page. minuteEnergyReading writes force statements for the main force and
 * large holders, and for opening codes adds a strength verdict from a three-bar pattern. Colours
 * are $00BBGGRR.
 */
#include "core/charts/minute_chart_panel.h"

#include "core/bars/bar_math.h"
#include "core/charts/minute_chart_marks.h"
#include "core/market/stock_kind.h"
#include "core/signals/bar_readings.h"
#include "core/signals/signal_status_texts.h"
#include "core/text/code_page.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace qdx {

namespace {

// Values are $00BBGGRR: red sits in the low byte and blue in the third byte.
constexpr uint32_t kRed = 0x000000FF;
constexpr uint32_t kLime = 0x0000FF00;
constexpr uint32_t kGreen = 0x00008000;
constexpr uint32_t kBlue = 0x00FF0000;
constexpr uint32_t kWhite = 0x00FFFFFF;
constexpr uint32_t kSilver = 0x00C0C0C0;
constexpr uint32_t kGray = 0x00808080;
constexpr uint32_t kHead = 0x000096E1;
constexpr uint32_t kBottom = 0x00AAAA00;
constexpr uint32_t kDecisionAbove = 0x000096FF;
constexpr uint32_t kDecisionBelow = 0x00FF9600;
// Largest size of one status or signal piece, counted in encoded bytes, not in characters.
constexpr qsizetype kPieceBytes = 20;

QString pick(Region region, const char* traditional, const char* simplified)
{
    return QString::fromUtf8(region == Region::Taiwan ? traditional : simplified);
}

CodePage pageOf(Region region)
{
    // Taiwan text is split in Big5 and all other text in GB2312, so a piece's byte count depends
    // on the region.
    return region == Region::Taiwan ? CodePage::Big5 : CodePage::Gb2312;
}

// A price with exactly the series' decimals, whatever the C locale; a value
// that is not finite shows as 0.
QString fixed(double value, int decimals)
{
    char number[400];
    // to_chars writes the number in the same form under any locale; if it fails, the length is 0
    // and the result is an empty string.
    const auto written = std::to_chars(number, number + sizeof number, std::isfinite(value) ? value : 0.0,
                                       std::chars_format::fixed, clampDecimals(decimals));
    return QString::fromLatin1(number, written.ec == std::errc() ? written.ptr - number : 0);
}

QString signedFixed(double value, int decimals)
{
    const QString text = fixed(value, decimals);
    // With 2 decimals, 1.5 gives "+1.50", -0.25 gives "-0.25" and 0 gives "+0.00".
    return text.startsWith(u'-') ? text : u'+' + text;
}

uint32_t againstPrevious(double value, double previousClose)
{
    // An equal price is white; any price of bar 0 compared with its own close is white too.
    return value > previousClose ? kRed : value < previousClose ? kLime : kWhite;
}

QString titleOf(const SeriesHeader& header, Region region)
{
    const STOCK_NAME& stock = header.stock;
    const TextMode mode = region == Region::Taiwan ? TextMode::Big5 : TextMode::Gb;
    const QByteArrayView code = stock.codeBytes();
    const QString name = stock.displayName(region);
    // In the China region the first byte of the code picks the market label, and the rest of the
    // code follows it.
    if (region == Region::China) {
        if (code.isEmpty())
            return name;
        return MarketLabel(static_cast<uint8_t>(code[0]), false, mode) + QString::fromLatin1(code.sliced(1)) + u' '
               + name;
    }
    // Outside China, a stock with a nonzero kind gets a prefix letter before its code.
    if (stock.kind != 0)
        return PrefixLetter(stock.kind, mode) + u' ' + QString::fromLatin1(code) + u' ' + name;
    return QString::fromLatin1(code) + u' ' + name;
}

// "%s:%10d" and "%10.2f": the value right-aligned in ten characters.
QString padded(const QString& value)
{
    // "12" becomes eight spaces plus "12"; a value longer than ten characters is kept whole.
    return value.rightJustified(10, u' ');
}

std::vector<PanelLine> readoutsOf(const MinuteSeries& series, int i, const MinutePanelOptions& options)
{
    const K_MIN_BAR& bar = series[i];
    const Region region = options.region;
    std::vector<PanelLine> out;
    if (options.trendPane) {
        const double t = headBottomTrend(bar);
        // A non-negative reading is a head and a negative one a bottom, shown by size: -1.234
        // reads "底1.23".
        const QString value = (t >= 0 ? pick(region, "頭", "头") : QStringLiteral("底")) + fixed(std::fabs(t), 2);
        out.push_back({pick(region, "頭底動向:", "头底动向:") + padded(value), t >= 0 ? kHead : kBottom});
    }
    if (options.energyPane) {
        struct Inventory {
            int32_t value;
            const char* traditional;
            const char* simplified;
        };
        const Inventory inventories[] = {
            {bar.invRetail, "庫存散戶", "库存散户"},
            {bar.invMid, "庫存實戶", "库存中户"},
            {bar.invLarge, "庫存大戶", "库存大户"},
            {bar.invMain, "庫存主力", "库存主力"},
        };
        for (const Inventory& inventory : inventories) {
            // Spot contracts fold the large holders into the main force.
            if (series.header.stock.kind == kKindSpot && &inventory == &inventories[2])
                continue;
            out.push_back({pick(region, inventory.traditional, inventory.simplified) + u':'
                               + padded(QString::number(inventory.value)),
                           inventory.value > 0 ? kRed : kGreen});
        }
    }
    if (options.inventoryPane) {
        // The last bar (the forecast) has no inventory values: its lines
        // stay reserved but empty.
        const bool last = i == series.count() - 1;
        const int mode = options.inventoryMode;
        // Mode 4 shows both lines, mode 3 only the tendency, and any other mode from 0 to 2 only
        // the trend.
        if (mode == 0 || mode == 1 || mode == 2 || mode == 4)
            out.push_back({last ? QString() : pick(region, "庫存動向:", "库存动向:") + padded(fixed(bar.invTrend, 2)), kGray});
        if (mode == 3 || mode == 4)
            out.push_back({last ? QString() : pick(region, "庫存趨勢:", "库存趋势:") + padded(fixed(bar.invTendency, 2)),
                           kBlue});
    }
    return out;
}

} // namespace

std::vector<QString> codePagePieces(const QString& text, Region region, qsizetype maxBytes)
{
    std::vector<QString> pieces;
    QByteArray bytes = encodeCodePage(text, pageOf(region));
    QByteArrayView rest(bytes);
    // Needs at least two bytes per piece. The empty-piece break stops the loop when nothing fits.
    while (!rest.isEmpty() && maxBytes > 1) {
        const QByteArray piece = truncateOnCharBoundary(rest, maxBytes);
        if (piece.isEmpty())
            break;
        pieces.push_back(decodeCodePage(piece, pageOf(region)));
        // The encoded bytes move on by exactly the piece that was taken, so no byte is lost or
        // repeated between pieces.
        rest = rest.sliced(piece.size());
    }
    return pieces;
}

MinutePanel minutePanel(const MinuteSeries& series, int i, const MinutePanelOptions& options)
{
    MinutePanel panel;
    // A bar index outside the series gives an empty panel.
    if (i < 0 || i >= series.count())
        return panel;
    const Region region = options.region;
    const SeriesHeader& header = series.header;
    const int decimals = header.decimals;
    const K_MIN_BAR& bar = series[i];
    // Bar 0 has no earlier bar, so its own close stands in as the previous close.
    const double previous = i > 0 ? series[i - 1].close : bar.close;

    panel.title = titleOf(header, region);
    panel.periodLine = u' ' + QString::number(series.period()) + pick(region, "分線", "分线");
    panel.timeLine = QString::fromLatin1(bar.timeText.data(),
                                         static_cast<qsizetype>(qstrnlen(bar.timeText.data(), bar.timeText.size())));
    panel.decision = {pick(region, "決策價:", "决策价:") + fixed(bar.decision, decimals),
                      bar.close >= bar.decision ? kDecisionAbove : kDecisionBelow};
    // The navigation line is left out when the bar has no positive navigation price.
    if (bar.navigation > 0)
        panel.navigation = {pick(region, "導航線:", "导航线:") + fixed(bar.navigation, decimals),
                            bar.close >= bar.navigation ? options.trendUp : options.trendDown};
    // Bar 0 compares with itself, which reads as unchanged.
    panel.open = {pick(region, "開:", "开:") + fixed(bar.open, decimals), againstPrevious(bar.open, previous)};
    panel.high = {pick(region, "高:", "高:") + fixed(bar.high, decimals), againstPrevious(bar.high, previous)};
    panel.low = {pick(region, "低:", "低:") + fixed(bar.low, decimals), againstPrevious(bar.low, previous)};
    // Close 101.5 after a previous close of 100, with 2 decimals, reads "收:101.50(+1.50)" in red.
    panel.close = {pick(region, "收:", "收:") + fixed(bar.close, decimals) + u'(' + signedFixed(bar.close - previous, decimals)
                       + u')',
                   againstPrevious(bar.close, previous)};

    // The status: the code of bar i when it fits the machine run from bar
    // 0, with a suggested price in the middle of the bar.
    const QString statusHead = pick(region, "狀態：", "状态：");
    QString status = statusHead;
    uint32_t statusColour = kSilver;
    // Only a code the machine accepts at bar i gets status text; a refused code leaves just the
    // head.
    if (const std::optional<QByteArrayView> code = minuteStatusCode(series.bars(), i)) {
        const QString text = minuteStateText(*code, minuteWordingFor(header.stock), region);
        // When the code has no wording, the status keeps the silver head alone and no price.
        if (!text.isEmpty()) {
            double suggested = (bar.high + bar.low) / 2;
            // In Taiwan, when the header's belowLetters flag is set, the middle of the bar is
            // floored to a valid tick.
            if (region == Region::Taiwan && header.flags.belowLetters)
                suggested = FloorToTick(suggested, header.flags.warrant, region).price;
            status += text + u' ' + fixed(suggested, decimals);
            statusColour = minuteCodeBuys(*code) ? kRed : kBlue;
        }
    }
    QString breakoutLine;
    uint32_t breakoutColour = kBlue;
    // The breakout hint goes onto the status text, and its own line follows in blue for 'U' or red
    // for 'D'.
    if (bar.display == 'U') {
        status += pick(region, "超漲，小心頭部", "超涨，关注小心头部");
        breakoutLine = pick(region, "突破", "突破") + fixed(bar.breakLevel, decimals) + pick(region, "可能回檔", "可能回档");
    } else if (bar.display == 'D') {
        status += pick(region, "超跌，可能底部", "超跌，关注可能底部");
        breakoutLine = pick(region, "跌破", "跌破") + fixed(bar.breakLevel, decimals) + pick(region, "可能反彈", "可能反弹");
        breakoutColour = kRed;
    }
    // Each piece of the status text keeps the colour chosen for the whole status.
    for (const QString& piece : codePagePieces(status, region, kPieceBytes))
        panel.status.push_back({piece, statusColour});
    if (!breakoutLine.isEmpty()) {
        for (const QString& piece : codePagePieces(breakoutLine, region, kPieceBytes))
            panel.status.push_back({piece, breakoutColour});
    }
    // At least two lines besides the status text.
    while (panel.status.size() < codePagePieces(status, region, kPieceBytes).size() + 2)
        panel.status.push_back({QString(), kWhite});

    const auto signalLength = static_cast<qsizetype>(qstrnlen(bar.signalText.data(), bar.signalText.size()));
    // The raw signal bytes are decoded and then split again, so every piece ends on a whole
    // character.
    panel.signalText = codePagePieces(decodeCodePage(QByteArrayView(bar.signalText.data(), signalLength), pageOf(region)),
                                      region, kPieceBytes);
    panel.readouts = readoutsOf(series, i, options);
    return panel;
}

namespace {

// The energy statements of one class: flow this bar and inventory.
void appendStatements(QString& out, int32_t flow, int32_t inventory, Region region, bool main)
{
    struct Statement {
        bool holds;
        const char* traditional;
        const char* simplified;
    };
    // For any flow and inventory at most one statement holds, and a flow of zero gives none.
    const Statement statements[] = {
        {flow > 0 && inventory <= 0, "放空回補.", "放空回补."},
        {flow < 0 && inventory < 0, "放空.", "放空."},
        {flow < 0 && inventory == 0, "出貨.", "出货."},
        {flow > 0 && inventory > 0, "進貨.", "进货."},
        {flow < 0 && inventory > 0, "調節.", "调节."},
    };
    // The main force keeps one wording in both regions; large holders use the regional word.
    const QString who = main ? QStringLiteral("主力") : pick(region, "大戶", "大户");
    for (const Statement& statement : statements)
        if (statement.holds)
            out += who + pick(region, statement.traditional, statement.simplified);
}

struct Strength {
    const char* traditional;
    const char* simplified;
};

constexpr Strength kLongStrength[] = {
    {"目前多方能量強,可能漲勢強(參考買進).", "目前多方能量强,可能涨势强(参考买进)."},
    {"目前多方能量中等,可能漲(參考買進).", "目前多方能量中等,可能涨(参考买进)."},
    {"目前多方能量還可以,可能小漲(參考酌量買進).", "目前多方能量还可以,可能小涨(参考酌量买进)."},
    {"目前多方能量不足,可能不漲(觀望).", "目前多方能量不足,可能不涨(观望)."},
    {"目前多方能量弱,可能盤整(觀望).", "目前多方能量弱,可能盘整(观望)."},
};
constexpr Strength kShortStrength[] = {
    {"目前空方能量強,可能跌勢強(參考放空).", "目前空方能量强,可能跌势强(参考放空)."},
    {"目前空方能量中等,可能跌(參考放空).", "目前空方能量中等,可能跌(参考放空)."},
    {"目前空方能量還可以,可能小跌(參考酌量放空).", "目前空方能量还可以,可能小跌(参考酌量放空)."},
    {"目前空方能量不足,可能不跌(觀望).", "目前空方能量不足,可能不跌(观望)."},
    {"目前空方能量弱,可能盤整(觀望).", "目前空方能量弱,可能盘整(观望)."},
};

// Index into the strength texts for bar c with the two bars before it; side
// +1 reads the long side, -1 the short side with every sign reversed.
int strengthOf(const K_MIN_BAR& c, const K_MIN_BAR& q, const K_MIN_BAR& r, int side, Region region)
{
    // The products are taken in 64 bits, so reversing the sign of the lowest int32 value does not
    // overflow.
    const auto pos = [side](int64_t x) { return side * x > 0; };
    const auto neg = [side](int64_t x) { return side * x < 0; };
    const auto nonNeg = [side](int64_t x) { return side * x >= 0; };
    // b1 is a main-force build-up on the current bar; b2 is the same for large holders and counts
    // only in Taiwan.
    const bool b1 = neg(c.invRetail) && nonNeg(c.invLarge) && pos(c.invMain) && pos(c.mainForce);
    const bool b2 = region == Region::Taiwan && neg(c.invRetail) && pos(c.invLarge) && nonNeg(c.invMain)
                    && pos(c.largeHolder);
    // The a conditions add that the bar before had no main-force inventory, so the position was
    // built on this bar.
    const bool a1 = b1 && q.invMain == 0;
    const bool a2 = b2 && q.invMain == 0;
    // t means flows ran in the side's direction over the three bars r, q, c; n means they ran
    // against it.
    const bool t1 = pos(r.midHolder) && pos(q.largeHolder) && pos(c.mainForce);
    const bool t2 = pos(r.largeHolder) && pos(q.largeHolder) && pos(c.largeHolder);
    const bool t3 = pos(r.mainForce) && pos(q.mainForce) && pos(c.mainForce);
    const bool n1 = neg(r.midHolder) && neg(q.largeHolder) && neg(c.mainForce);
    const bool n2 = neg(r.largeHolder) && neg(q.largeHolder) && neg(c.largeHolder);
    const bool n3 = neg(r.mainForce) && neg(q.mainForce) && neg(c.mainForce);
    const bool w = pos(c.invRetail) && neg(c.invLarge) && neg(c.invMain);
    const bool a = a1 || a2;
    const bool t = t1 || t2 || t3;
    const bool n = n1 || n2 || n3;
    // 0 is the strongest text. Example: b1 holds and q.invMain is 0, but no t pattern, so 1.
    if (a && t)
        return 0;
    if (a || t)
        return 1;
    if ((b1 || b2) && !n)
        return 2;
    // w means retail inventory is on the side while large holders and the main force are against
    // it.
    if (w || n)
        return 3;
    return 4;
}

} // namespace

QString minuteEnergyReading(const MinuteSeries& series, int i, Region region)
{
    if (i < 0 || i >= series.count())
        return {};
    const K_MIN_BAR& bar = series[i];
    QString out = pick(region, "力道狀態:", "力道状态:");
    appendStatements(out, bar.mainForce, bar.invMain, region, true);
    appendStatements(out, bar.largeHolder, bar.invLarge, region, false);
    // Two earlier bars are needed for the three-bar patterns, so bars 0 and 1 get only the
    // statements.
    if (i > 1) {
        if (const std::optional<QByteArrayView> code = minuteStatusCode(series.bars(), i);
            code && minuteCodeOpens(*code)) {
            // Buying codes read the long table; "PSS" and "LSS" open short and read the short
            // table.
            const int side = minuteCodeBuys(*code) ? 1 : -1;
            const Strength& text = (side > 0 ? kLongStrength : kShortStrength)[strengthOf(bar, series[i - 1], series[i - 2],
                                                                                            side, region)];
            out += pick(region, text.traditional, text.simplified);
        }
    }
    return out;
}

} // namespace qdx
