#pragma once
// The trading page's table without any widget: its own day series, filled by
// the day payloads, the display codes derived over it (never promoted), and
// the simulated account of the chosen method. Rows: row 0 is the total, rows
// 1.. hold the trading days newest first (the placeholder bar has no row).
//
// A payload rebuilds everything (codes, then the account); a method change
// only runs the account again over the codes already derived.
#include "core/bars/bar_form_result.h"
#include "core/bars/day_series.h"
#include "core/config/region.h"
#include "core/link/window_message.h"
#include "core/performance/gain_calc_method.h"
#include "core/performance/trading_account.h"

#include <QByteArrayView>
#include <QString>
#include <span>
#include <vector>

namespace qdx {

enum class TradingColour { White, Silver, Lime, Red, Yellow, Fuchsia, Gray, Aqua };

struct TradingCell {
    QString text;
    TradingColour colour = TradingColour::White;
    // Column 0 only: the signal mark drawn after the date, in its own colour.
    QString suffix;
    TradingColour suffixColour = TradingColour::White;
};

class TradingTable {
public:
    static constexpr int kColumns = 10;

    explicit TradingTable(Region region);

    // A new instrument: an empty series of 30 zero bars with its header.
    // An empty record holds no instrument.
    void setStock(const STOCK_NAME& stock);
    bool hasStock() const { return hasStock_; }
    const STOCK_NAME& stock() const { return series_.header.stock; }
    Region region() const { return region_; }

    // One routed day payload; anything applied rebuilds the table.
    BarFormResult apply(WindowMessage message, int routingTag, QByteArrayView payload,
                        const SeriesContext& context);
    // After the series was filled from outside (a cache file).
    void rebuild();

    // Runs the account again with another method (no payload is read).
    void setMethod(GainCalcMethod method);
    GainCalcMethod method() const { return method_; }

    bool loaded() const { return loaded_; }
    const DaySeries& series() const { return series_; }
    DaySeries& series() { return series_; }
    const TradingResult& result() const { return result_; }
    std::span<const DayBarCodes> codes() const { return codes_; }

    int rowCount() const;
    // The bar shown in a row, or -1 for the total row and rows past the end.
    int barOfRow(int row) const;
    TradingCell cell(int row, int column) const;
    static QString header(int column);
    // "market code name" (China), "kind code name" (Taiwan).
    QString title() const;

    int rebuilds() const { return rebuilds_; }
    int recalculations() const { return recalculations_; }

private:
    void recalculate();
    QString priceText(double value) const;
    TradingColour againstPreviousClose(int v, double value) const;

    Region region_;
    DaySeries series_;
    bool hasStock_ = false;
    bool loaded_ = false;
    GainCalcMethod method_;
    std::vector<DayBarCodes> codes_;
    TradingResult result_;
    int rebuilds_ = 0;
    int recalculations_ = 0;
};

// "多"/"空" halves of the state column: medium term by the navigation line,
// short term by the decision price.
QString tradingStateText(const K_DAY_BAR& bar);

// "yy/mm/dd" of a bar's time (UTC); empty for the placeholder and zero bars.
QString shortDayLabel(int32_t time);

} // namespace qdx
