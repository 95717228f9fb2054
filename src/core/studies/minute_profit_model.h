#pragma once
// The minute profit study of one workspace window: the instrument and bar
// length asked for, the signal list as it arrives, the profits under the
// chosen entry mode, and the texts of its grid and result labels. The grid
// lists the newest signal first.
#include "core/config/region.h"
#include "core/market/stock_name.h"
#include "core/studies/minute_profit_chart.h"
#include "core/studies/minute_profit_study.h"
#include "core/studies/minute_signal_list.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace qdx {

enum class ProfitColumn {
    Date = 0, Time, Total, Week, Day, Trade, State, Price, Centre, Close,
};
inline constexpr int kProfitColumnCount = 10;

class MinuteProfitModel {
public:
    // Another instrument empties the study; the same one keeps it.
    void setInstrument(const STOCK_NAME& stock);
    bool hasInstrument() const { return hasInstrument_; }
    const STOCK_NAME& instrument() const { return stock_; }

    // The bar length last asked for (1..60); replies for any other length,
    // and every reply before the first request, are ignored.
    void setRequestedPeriod(int minutes);
    int requestedPeriod() const { return requested_; }

    // One payload of the signal list (the list text after its sub-type).
    // The profits are computed when the list completes.
    SignalListStatus apply(QByteArrayView payload);

    void setEntryMode(EntryMode mode);
    EntryMode entryMode() const { return mode_; }

    bool complete() const { return list_.complete(); }
    int period() const { return list_.period(); }
    int rowCount() const { return static_cast<int>(rows_.size()); }
    // Row 0 is the newest record; rows not yet received are blank.
    QString cell(int row, ProfitColumn column) const;
    static QStringList headers();

    int trades() const { return result_.trades; }
    double total() const { return result_.total; }
    const QString& startDate() const { return startDate_; }
    int decimals() const;
    std::vector<ProfitChartPoint> chartPoints() const;

    // "kind rawCode name", or "Goods Name" before the first result.
    QString titleText(Region region) const;
    // "起始:<start date>  分決策:<period>"; empty before the first result.
    QString resultTitleText() const;
    // "績效:<+total>  交易次數:<closed trades>"; empty before the first result.
    QString resultText() const;

private:
    void clearList();
    void fillRows();
    void recompute();
    const SignalRowTexts& texts(std::size_t i) const;

    STOCK_NAME stock_;
    bool hasInstrument_ = false;
    int requested_ = 0;
    EntryMode mode_ = EntryMode::Turning;
    MinuteSignalList list_;
    // The texts of each row, oldest first, made when a cell first asks for
    // them: a long list is parsed without formatting rows nobody scrolls to.
    mutable std::vector<std::optional<SignalRowTexts>> rows_;
    MinuteProfitResult result_;
    QString startDate_;
    bool shown_ = false;                   // a complete list has been shown
};

} // namespace qdx
