#pragma once
// The history ranking: per strategy and day, the profit and lots the ranking
// service computed, filled from its reply texts. A text is a list of records
// separated by ';', each a list of items separated by ',', each item a
// letter and a value:
//   D<yyyymmdd>  the day of the records that follow
//   D0           the reply is complete: totals, order and share follow
//   D99999999    the service has no data for the instrument
//   M<n>,P<profit>,C<lots>,S<swing>   one strategy's result on the day
//   e<text>      an error; the reply ends
// Results are kept as numbers, never read back from grid texts. Only
// strategies of the requested range and days inside the requested dates are
// taken, so a peer cannot grow the table past 50 rows and 92 days.
#include <QByteArray>
#include <QByteArrayView>
#include <QDate>
#include <QList>
#include <optional>
#include <vector>

namespace qdx {

struct HistoryCell {
    double profit = 0;
    int lots = 0;
    bool filled = false;
};

struct HistoryRow {
    int strategy = 0;
    std::vector<HistoryCell> days;   // one per column of HistoryTable::days()
    double totalProfit = 0;
    qint64 totalLots = 0;
};

enum class HistoryEvent {
    Continue,   // more frames follow
    Finished,   // D0: totals, order and share are set
    NoData,     // D99999999
    Error,      // an 'e' item; errorText() holds it
};

class HistoryTable {
public:
    // Empties the table for a request over [start, end] and strategies
    // [firstStrategy, lastStrategy].
    void reset(QDate start, QDate end, int firstStrategy, int lastStrategy);

    // One expanded reply text. Stops at D0, D99999999 or an error.
    HistoryEvent apply(QByteArrayView text);

    const QList<QDate>& days() const { return days_; }
    const std::vector<HistoryRow>& rows() const { return rows_; }
    bool hasData() const { return !rows_.empty(); }
    // The swing the service used (0 off), once a result named it.
    std::optional<int> swing() const { return swing_; }
    bool finished() const { return finished_; }
    int share() const { return share_; }                 // percent of rows with a positive total
    const QByteArray& errorText() const { return error_; }
    int recordsIgnored() const { return ignored_; }      // out of range or malformed

private:
    void applyResult(int strategy, double profit, int lots, int swing);
    void finish();

    QDate start_, end_;
    int firstStrategy_ = 1, lastStrategy_ = 50;
    std::optional<QDate> current_;
    int currentColumn_ = -1;
    QList<QDate> days_;
    std::vector<HistoryRow> rows_;
    std::optional<int> swing_;
    bool finished_ = false;
    int share_ = 0;
    QByteArray error_;
    int ignored_ = 0;
};

} // namespace qdx
