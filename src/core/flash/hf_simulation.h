#pragma once
// The high-frequency simulation of the flash chart: it replays an
// instrument's transactions and opens and closes simulated long and short
// positions by the rules of a strategy block (DECITION_SETUP). Long and short
// scores grow with price moves between scorings; when they differ by the
// strategy number N a position opens towards the larger one. Stop-profit and
// stop-loss rules close positions (the stop-loss may reverse them), no score
// opens a position in the last 1,200 s before the session end, and an open
// position is closed once 900 s before it. Evening sessions (first
// transaction and this one at 18:00 or later) are exempt from the session end.
//
// The simulation is a pure function of the transactions, the block, the
// instrument and the session end: it writes each transaction's signal,
// position and entry price and keeps its own messages and summary, so the
// strategy ranking can run it on a copy without disturbing the chart. Trade
// cue pop-ups of live steps are returned as events, never shown from here.
#include "core/flash/transaction_row.h"
#include "core/strategy/decision_setup.h"

#include <QList>
#include <QString>
#include <optional>
#include <span>

namespace qdx {

// What the simulation needs to know about the instrument.
struct HfInstrument {
    uint16_t kind = 0;
    uint8_t market = 0;
    uint32_t priceScale = 0;   // results are rounded to 1 / priceScale (left alone below 1)
    int decimals = 2;          // of the texts, clamped to 0..8
    QString name;              // for the trade cue

    static HfInstrument of(const STOCK_NAME& stock, QString name);
    // Signals are produced for kinds 3, 4, 5, 160, 168 and 176 and for any
    // instrument whose market byte is 0.
    bool producesSignals() const;
};

// One row of the message list.
struct HfMessage {
    int transaction = -1;   // the transaction it belongs to
    QString text;           // "多開12.50", "空平 +0.30", "強平清倉12.40(多平-0.10)"
    bool opening = false;   // an opening is drawn gray, a closing by the sign of its result
    double result = 0;      // a closing's result in price units
};

// The summary lines of a run.
struct HfSummary {
    QString performance;   // header row 0: "高頻績效:%+.*f(%d)"
    QString strategy;      // header row 1: "策略:%2d 擺蕩:%.0f" or "策略:%2d 不擺蕩"
    QString recent;        // "近績效:%+.*f", the unrealized result
    QString ranking;       // "n%d,A%+.*f,N%d": strategy number, total result, message count
    double realized = 0;
    double unrealized = 0;
    int messages = 0;
};

class HfSimulator {
public:
    HfSimulator() = default;
    HfSimulator(const DECITION_SETUP& setup, HfInstrument instrument, int sessionEnd);

    void setSetup(const DECITION_SETUP& setup) { setup_ = setup; }
    const DECITION_SETUP& setup() const { return setup_; }
    void setInstrument(HfInstrument instrument) { instrument_ = std::move(instrument); }
    const HfInstrument& instrument() const { return instrument_; }
    void setSessionEnd(int secondsOfDay) { sessionEnd_ = secondsOfDay; }

    // A full run: clears the state and the messages and replays every loaded
    // transaction from the first.
    void run(std::span<TRANSACTION_ROW> rows);
    // A live step for the transactions [from, to) that arrived after the
    // last run or step; returns the trade cues they raised when the block's
    // cue switch is on ("自動下單，<name> <message>").
    QList<QString> step(std::span<TRANSACTION_ROW> rows, int from, int to);

    const QList<HfMessage>& messages() const { return messages_; }
    // Realized plus unrealized result at the last transaction processed.
    const HfSummary& summary() const { return summary_; }
    // The message-list text of message m: the transaction's time, a blank
    // and the message.
    QString messageRowText(std::span<const TRANSACTION_ROW> rows, int m) const;

    // Scores after the last transaction processed (tests look at them).
    double longScore() const { return state_.longScore; }
    double shortScore() const { return state_.shortScore; }

private:
    struct State {
        bool forcedCloseDone = false;
        int upCount = 0, downCount = 0;
        int lastScoreTime = 0;
        bool scored = false;
        double longScore = 0, shortScore = 0;
        double realized = 0;
        double runningHigh = 0, runningLow = 0;
        double upSum = 0, downSum = 0;
        double upAverage = 0, downAverage = 0;
        double scoreReference = 0;
        int previous = -1;        // index of the previous loaded transaction
        int first = -1;           // index of the first loaded transaction
        int last = -1;            // last transaction processed
    };

    // Reads what every transaction needs from the block and the script once
    // per run or step, not once per transaction.
    void prepare();
    void process(std::span<TRANSACTION_ROW> rows, int i, QList<QString>* cues);
    void addMessage(int transaction, const QString& text, bool opening, double result, QList<QString>* cues);
    void summarise(std::span<const TRANSACTION_ROW> rows);
    double rounded(double value) const;
    QString priceText(double value) const;
    QString signedValue(double value) const;

    DECITION_SETUP setup_;
    HfInstrument instrument_;
    int sessionEnd_ = 0;
    State state_;
    struct Words {
        QString longOpen, shortOpen, longClose, shortClose, forcedClose, longCloseTag, shortCloseTag, cue;
    } words_;
    std::optional<double> lossAmount_, profitAmount_;
    QList<HfMessage> messages_;
    HfSummary summary_;
};

// The amount of a stop rule: its text as a plain decimal number (digits with
// at most one point). None for an empty text or anything else, which leaves
// the rule unable to fire.
std::optional<double> stopAmount(const DECITION_SETUP::StopBlock& stop);

} // namespace qdx
