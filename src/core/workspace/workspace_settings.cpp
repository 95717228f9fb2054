/*
 * Reads and writes one window's settings under a key built from the application key and the window
 * tag. Loading goes through StoredValues, which treats every value as optional text. A missing,
 * unparseable or out-of-range number becomes none, so each field falls back to its default. Saving
 * writes every switch, but writes the optional fields only when they hold a value. The remaining
 * helpers keep a stored child rectangle inside its area and convert between an instrument and the
 * saved stock ID text.
 */
#include "core/workspace/workspace_settings.h"

#include "core/market/stock_table.h"
#include "core/settings/c_register.h"

#include <QStringList>

#include <algorithm>

namespace qdx {

namespace {

constexpr int kMinimumSide = 200;   // a stored width or height below 201 becomes this

class StoredValues {
public:
    explicit StoredValues(const C_REGISTER& key) : key_(key) {}

    std::optional<QString> text(const char* name) const { return key_.readText(QLatin1String(name)); }
    bool absent(const char* name) const { return !text(name); }
    // Only the exact text "1" counts as on; " 1" does not, although number() trims.
    bool isOne(const char* name) const { return text(name) == QStringLiteral("1"); }
    bool absentOrOne(const char* name) const { return absent(name) || isOne(name); }
    std::optional<int> number(const char* name) const
    {
        const std::optional<QString> value = text(name);
        if (!value)
            return std::nullopt;
        bool ok = false;
        const int n = value->trimmed().toInt(&ok, 10);
        // Base-10 parsing fails on empty or non-digit text such as "abc", which gives none.
        return ok ? std::optional<int>(n) : std::nullopt;
    }
    std::optional<int> numberIn(const char* name, int low, int high) const
    {
        const std::optional<int> n = number(name);
        // Both bounds are inclusive. A value outside them counts as absent, so the caller's
        // default applies.
        return n && *n >= low && *n <= high ? n : std::nullopt;
    }

private:
    const C_REGISTER& key_;
};

int positiveModulo(int n, int m)
{
    // Brings negative stored counts into 0..m-1: -1 with m 5 gives 4, where % alone gives -1.
    return ((n % m) + m) % m;
}

int sideOf(std::optional<int> stored, int absent)
{
    if (!stored)
        return absent;
    // For example, a stored 150 or 200 becomes 200 and 201 stays. A missing value takes the
    // caller's default of 700 or 400.
    return *stored < kMinimumSide + 1 ? kMinimumSide : *stored;
}

void loadSwitches(const StoredValues& v, bool futuresSpot, ChartSwitches& s)
{
    // Missing values default by market: the volume pane is on and the price line off, except for
    // futures spot, where it is the reverse. Any explicit text other than "1" turns the switch
    // off.
    s.volumePane = v.isOne("ShowVol") || (v.absent("ShowVol") && !futuresSpot);
    s.priceLine = v.isOne("ShowCursorPrice") || (v.absent("ShowCursorPrice") && futuresSpot);
    // Long and short arrows stay off for futures spot even when stored as on.
    s.setArrowButtons(v.isOne("ShowBSInfo") && !futuresSpot, v.absentOrOne("ShowAuxBSInfo"));
    s.headBottomHints = v.isOne("ShowHeadFundus");
    s.decisionLine = v.absentOrOne("ShowDecision");
    const std::optional<QString> trend = v.text("ShowTrend");
    // A missing ShowTrend or "1" gives navigation bars; any text other than "1", "2" or "3" gives
    // none.
    if (!trend || *trend == QStringLiteral("1"))
        s.setTrendBars(TrendBarsMode::Navigation);
    else if (*trend == QStringLiteral("2"))
        s.setTrendBars(TrendBarsMode::Direction);
    else if (*trend == QStringLiteral("3"))
        s.setTrendBars(TrendBarsMode::Compare);
    else
        s.setTrendBars(TrendBarsMode::None);
    s.inventoryPane = v.isOne("ShowStorageMark");
    s.energyPane = v.absentOrOne("ShowEnergy");
    // The trend pane has two modes (head/bottom, long/short).
    s.trendMode = 0;
    // trendMode stays 0 while the trend pane is off, and is otherwise 0 or 1.
    s.trendPane = v.isOne("ShowBarTrend") && !futuresSpot;
    if (s.trendPane)
        s.trendMode = positiveModulo(v.number("StockBarTrendCount").value_or(0), 2);
    // The inventory mode is always 0 to 4, whether or not its pane is shown.
    s.inventoryMode = positiveModulo(v.number("StockEnergyCount").value_or(0), 5);
}

QString trendValue(const ChartSwitches& s)
{
    switch (s.trendBars()) {
    case TrendBarsMode::Navigation: return QStringLiteral("1");
    case TrendBarsMode::Direction: return QStringLiteral("2");
    case TrendBarsMode::Compare: return QStringLiteral("3");
    case TrendBarsMode::None: break;
    }
    return QStringLiteral("0");
}

QString flag(bool on)
{
    return on ? QStringLiteral("1") : QStringLiteral("0");
}

bool isMinuteCount(int n)
{
    return n >= 1 && n <= 60;
}

} // namespace

QString workspaceSettingsKey(const QString& appKey, int tag)
{
    // For example, app key "App" and tag 3 give "App\W3".
    return appKey + QStringLiteral("\\W") + QString::number(tag);
}

WorkspaceSettings loadWorkspaceSettings(const WorkspaceSettingsScope& scope)
{
    WorkspaceSettings out;
    const C_REGISTER key(workspaceSettingsKey(scope.appKey, scope.tag), true);
    const StoredValues v(key);

    // Any text but "0", including a missing value, shows the small tick chart.
    out.showSmallTick = v.text("ShowSmallTick") != QStringLiteral("0");
    loadSwitches(v, scope.futuresSpot, out.switches);
    // Minute counts outside 1 to 60 fall back to 10 and 20.
    out.firstMinute = v.numberIn("FirstMinute", 1, 60).value_or(10);
    out.secondMinute = v.numberIn("SecondMinute", 1, 60).value_or(20);
    if (scope.docked) {
        // Position and size are read only for a docked window; otherwise rect and maximized keep
        // the struct's defaults.
        out.rect = QRect(v.number("Left").value_or(0), v.number("Top").value_or(0),
                         sideOf(v.number("Width"), 700), sideOf(v.number("Height"), 400));
        const std::optional<QString> state = v.text("WindowState");
        // A missing state counts as maximized; a stored state counts only when it is exactly
        // "wsMaximized".
        out.maximized = !state || *state == QStringLiteral("wsMaximized");
    }
    out.activePageCode = v.number("ActiveFuncKey");
    // China and Taiwan keep separate stock IDs, so each region restores its own instrument.
    out.stockId = v.text(scope.region == Region::China ? "ChinaActiveStockID" : "ActiveStockID")
                      .value_or(QString())
                      .trimmed();
    // The flash percent falls back to 0, while density and mode stay none when missing or out of
    // range.
    out.flashPercent = v.numberIn("TransactionHeightPercent", 0, 100).value_or(0);
    out.flashDensity = v.numberIn("TransactionGraphDensityWidth", 1, 500);
    out.flashMode = v.numberIn("TransactionShowMode", 0, 3);
    return out;
}

bool saveWorkspaceSettings(const WorkspaceSettingsScope& scope, const WorkspaceSettings& in)
{
    C_REGISTER key(workspaceSettingsKey(scope.appKey, scope.tag), false);
    if (!key.isOpen())
        return false;
    bool ok = true;
    // Each write is attempted even after an earlier one failed, and ok ends false if any failed.
    const auto put = [&key, &ok](const char* name, const QString& value) {
        ok = key.writeText(QLatin1String(name), value) && ok;
    };
    const ChartSwitches& s = in.switches;
    put("ShowSmallTick", flag(in.showSmallTick));
    put("ShowVol", flag(s.volumePane));
    put("ShowCursorPrice", flag(s.priceLine));
    put("ShowBSInfo", flag(s.longShortArrows));
    put("ShowAuxBSInfo", flag(s.shortBuySell));
    put("ShowHeadFundus", flag(s.headBottomHints));
    put("ShowDecision", flag(s.decisionLine));
    put("ShowStorageMark", flag(s.inventoryPane));
    put("ShowEnergy", flag(s.energyPane));
    put("ShowBarTrend", flag(s.trendPane));
    put("ShowTrend", trendValue(s));
    put("StockEnergyCount", QString::number(s.inventoryMode));
    put("StockBarTrendCount", QString::number(s.trendMode));
    // An out-of-range minute count is not written, so the key keeps whatever it already held.
    if (isMinuteCount(in.firstMinute))
        put("FirstMinute", QString::number(in.firstMinute));
    if (isMinuteCount(in.secondMinute))
        put("SecondMinute", QString::number(in.secondMinute));
    put("DCcombineMode", QString::number(in.decisionPreset));
    if (scope.docked) {
        put("Left", QString::number(in.rect.left()));
        put("Top", QString::number(in.rect.top()));
        put("Width", QString::number(in.rect.width()));
        put("Height", QString::number(in.rect.height()));
        put("WindowState", in.maximized ? QStringLiteral("wsMaximized") : QStringLiteral("wsNormal"));
    }
    // An empty stock ID or no active page code also leaves the stored value untouched.
    if (!in.stockId.isEmpty())
        put(scope.region == Region::China ? "ChinaActiveStockID" : "ActiveStockID", in.stockId);
    if (in.activePageCode)
        put("ActiveFuncKey", QString::number(*in.activePageCode));
    put("TransactionHeightPercent", QString::number(in.flashPercent));
    if (in.flashDensity)
        put("TransactionGraphDensityWidth", QString::number(*in.flashDensity));
    if (in.flashMode)
        put("TransactionShowMode", QString::number(*in.flashMode));
    // Flush runs even after a failed write, and both must succeed for true.
    return key.flush() && ok;
}

QRect visibleChildRect(const QRect& stored, const QSize& area)
{
    // With an empty area, the stored rectangle comes back unchanged.
    if (area.width() <= 0 || area.height() <= 0)
        return stored;
    const int width = std::min(stored.width(), area.width());
    const int height = std::min(stored.height(), area.height());
    // Shrinks the rectangle to fit, then slides it inside the area: a stored (900, 50, 300, 200)
    // in a 1000 by 600 area moves to left 700.
    const int left = std::clamp(stored.left(), 0, area.width() - width);
    const int top = std::clamp(stored.top(), 0, area.height() - height);
    return QRect(left, top, width, height);
}

QString stockIdFor(const STOCK_NAME& stock, Region region)
{
    // China IDs take the form "<kind>,<raw code>", for example "2,ABC"; Taiwan IDs are the plain
    // code.
    if (region == Region::China)
        return QStringLiteral("%1,%2").arg(stock.kind).arg(QString::fromLatin1(stock.rawCodeBytes()));
    return QString::fromLatin1(stock.codeBytes());
}

const STOCK_NAME* findStoredStock(const StockTable& table, const QString& stockId, Region region)
{
    if (stockId.isEmpty())
        return nullptr;
    if (region == Region::China) {
        const qsizetype comma = stockId.indexOf(QLatin1Char(','));
        // A China ID without a comma is looked up as an exact code, the same way as a Taiwan ID.
        if (comma < 0)
            return table.FindStockByExactCode(stockId.toLatin1());
        bool ok = false;
        const int kind = stockId.left(comma).trimmed().toInt(&ok, 10);
        // A kind field that is not a decimal number finds no stock.
        if (!ok)
            return nullptr;
        return table.FindStockByKindCode(kind, stockId.mid(comma + 1).trimmed().toLatin1());
    }
    return table.FindStockByExactCode(stockId.toLatin1());
}

} // namespace qdx
