#pragma once
// The minute profit study: pairs each opening signal of a minute signal list
// with the closing signal that follows it and books the profit of every
// closed trade, with running totals per day, per week and overall.
//
// A record with a one-letter state opens a trade ('B' long, any other letter
// short); a state of two letters closes at the bar's close, one of three or
// more at its exit price (or the centre or close, by the entry mode); the
// forecast bar (time -1) closes what is still open at its close. A close
// while nothing is open books nothing, and a trade keeps the side of the
// record that opened it. Day and week totals restart at the first opening
// of a new date or week.
#include "core/studies/minute_signal_list.h"

#include <QString>
#include <optional>
#include <span>
#include <vector>

namespace qdx {

// Which price an opening signal enters at (and a three-letter close exits at).
enum class EntryMode { Turning = 0, Centre = 1, Close = 2 };

// The numbers of one record, read from its texts; a text that is not a
// number, or beyond any price (1e12), reads as 0.
struct SignalPrices {
    double high = 0, low = 0, close = 0, turning = 0, exit = 0;
    double centre() const { return (high + low) / 2; }
};
SignalPrices signalPrices(const MinuteSignalRecord& record);

// What the study books at one record.
struct ProfitCells {
    bool closedTrade = false;
    double trade = 0;                 // profit of the trade closed here
    double day = 0, week = 0;         // totals after this trade
    std::optional<double> total;      // overall total shown on the row: none on the oldest row without a trade
};

struct MinuteProfitResult {
    std::vector<ProfitCells> cells;   // one per record, oldest first
    int trades = 0;
    double total = 0;                 // the newest record's overall total
};

MinuteProfitResult computeMinuteProfits(std::span<const MinuteSignalRecord> records, EntryMode mode);

// Texts of the grid's signal columns for one record.
struct SignalRowTexts {
    QString date;      // "yy/mm/dd周w", "--/--" for the forecast bar
    QString time;      // "%2d:%02d", "--:--" for the forecast bar
    QString state;     // 多, 空, 多平, 空平 or two spaces
    QString price;     // turning price of an opening, exit price of a close
    QString centre;    // (high + low) / 2 with the price decimals
    QString close;
};
SignalRowTexts signalRowTexts(const MinuteSignalRecord& record, int decimals);

// A profit or total with the price decimals, at least six characters wide.
QString profitText(double value, int decimals);

// Whether record i shows its date: a date equal to the one of the record
// before it is blanked, so each date shows once, on its oldest row.
bool showsDate(std::span<const MinuteSignalRecord> records, std::size_t i);

} // namespace qdx
