/*
 * Simulates a score-based trading strategy over the transaction rows and writes its signal, entry
 * and position back into each row. run clears State and the messages and replays every row. step
 * goes on from the saved state over the rows from `from` up to `to` and gathers cue texts. Both
 * call prepare first, which sets the words of the current script and parses the stop amounts, and
 * both call summarise last. process carries each row's entry and position on from the previous
 * loaded row, so rows must be processed in index order.
 */
#include "core/flash/hf_simulation.h"

#include "core/bars/bar_math.h"
#include "core/text/text_mode.h"

#include <charconv>
#include <cmath>

namespace qdx {

namespace {

// Seconds of day from which a session counts as an evening session.
constexpr int kEveningStart = 18 * 3600;
// No score opens a position this close to the session end.
constexpr int kNoOpeningSeconds = 1200;
// An open position is closed once this close to the session end.
constexpr int kForcedCloseSeconds = 900;

} // namespace

HfInstrument HfInstrument::of(const STOCK_NAME& stock, QString name)
{
    HfInstrument instrument;
    // Copies the fields the simulation reads and clamps decimals with clampDecimals.
    instrument.kind = stock.kind;
    instrument.market = stock.market;
    instrument.priceScale = stock.priceScale;
    instrument.decimals = clampDecimals(stock.decimals);
    instrument.name = std::move(name);
    return instrument;
}

bool HfInstrument::producesSignals() const
{
    switch (kind) {
    // These kinds produce signals whatever their market; any other kind produces them only when
    // market is 0.
    case 3: case 4: case 5: case 160: case 168: case 176:
        return true;
    default:
        return market == 0;
    }
}

std::optional<double> stopAmount(const DECITION_SETUP::StopBlock& stop)
{
    // Accepts only digits with at most one point, and from_chars must use up the whole text. For
    // example, "12.5" gives 12.5, while "", ".", "1.2.3" and "-5" all give nullopt.
    const QByteArrayView text = stop.amountBytes();
    if (text.isEmpty())
        return std::nullopt;
    int points = 0;
    for (const char c : text) {
        if (c == '.')
            ++points;
        else if (c < '0' || c > '9')
            return std::nullopt;
    }
    if (points > 1 || text == ".")
        return std::nullopt;
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value,
                                              std::chars_format::fixed);
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

HfSimulator::HfSimulator(const DECITION_SETUP& setup, HfInstrument instrument, int sessionEnd)
    : setup_(setup), instrument_(std::move(instrument)), sessionEnd_(sessionEnd)
{
}

double HfSimulator::rounded(double value) const
{
    const double r = RoundToDecimals(value, double(instrument_.priceScale));
    // Rounds with the instrument's priceScale and maps -0 to 0, so a zero result never prints as
    // "-0.00".
    return r == 0 ? 0.0 : r;   // never "-0.00"
}

QString HfSimulator::priceText(double value) const
{
    return QString::asprintf("%.*f", clampDecimals(instrument_.decimals), value);
}

QString HfSimulator::signedValue(double value) const
{
    // "%+" always prints a sign. With 2 decimals, 1.5 gives "+1.50" and 0 gives "+0.00".
    return QString::asprintf("%+.*f", clampDecimals(instrument_.decimals), value == 0 ? 0.0 : value);
}

void HfSimulator::prepare()
{
    words_.longOpen = textFor("多開", "多开");
    words_.shortOpen = textFor("空開", "空开");
    // The close words end in a space so that a result follows them, as in "多平 +1.50". The tags
    // below have no space because they sit right before the value inside the forced-close
    // parentheses.
    words_.longClose = textFor("多平 ", "多平 ");
    words_.shortClose = textFor("空平 ", "空平 ");
    words_.forcedClose = textFor("強平清倉", "强平清仓");
    words_.longCloseTag = textFor("多平", "多平");
    words_.shortCloseTag = textFor("空平", "空平");
    words_.cue = textFor("自動下單，", "自动下单，");
    lossAmount_ = stopAmount(setup_.stopLoss);
    profitAmount_ = stopAmount(setup_.stopProfit);
}

void HfSimulator::run(std::span<TRANSACTION_ROW> rows)
{
    prepare();
    // run starts from an empty State and empty messages; step keeps both and adds to them.
    state_ = State{};
    messages_.clear();
    for (int i = 0; i < static_cast<int>(rows.size()); ++i)
        process(rows, i, nullptr);
    summarise(rows);
}

QList<QString> HfSimulator::step(std::span<TRANSACTION_ROW> rows, int from, int to)
{
    prepare();
    QList<QString> cues;
    // to is clipped to the row count and from to 0. An empty range changes no row but still
    // rebuilds the summary.
    to = std::min(to, static_cast<int>(rows.size()));
    for (int i = std::max(from, 0); i < to; ++i)
        process(rows, i, &cues);
    summarise(rows);
    return cues;
}

void HfSimulator::addMessage(int transaction, const QString& text, bool opening, double result,
                             QList<QString>* cues)
{
    messages_.append(HfMessage{transaction, text, opening, result});
    // Cues are gathered only from step, because run passes null, and only when cueOn is set.
    if (cues && setup_.cueOn)
        cues->append(words_.cue + instrument_.name + u' ' + text);
}

void HfSimulator::process(std::span<TRANSACTION_ROW> rows, int i, QList<QString>* cues)
{
    TRANSACTION_ROW& row = rows[std::size_t(i)];
    // A row that is not loaded is left untouched and is not counted as the previous row.
    if (!row.loaded())
        return;
    State& s = state_;
    row.signal = FlashSignal::None;
    // The previous transaction is the previous loaded one: rows of a page
    // not loaded yet are skipped, never read as a price of 0.
    const TRANSACTION_ROW* previous = s.previous >= 0 ? &rows[std::size_t(s.previous)] : nullptr;
    if (s.first < 0)
        s.first = i;
    s.last = i;
    const int time = static_cast<int>(row.time);
    const double price = row.price;

    // A scoreReference of 0 means there is no reference yet. The first loaded row sets the
    // reference and the high and low, stays flat and returns without scoring.
    if (s.scoreReference == 0) {
        if (!previous) {
            s.scoreReference = price;
            s.runningHigh = s.runningLow = price;
            row.entry = 0;
            row.position = FlashPosition::Flat;
            s.previous = i;
            return;
        }
        s.scoreReference = previous->price;
    }

    // Moves between scorings.
    if (previous) {
        if (row.change > 0) {
            ++s.upCount;
            s.upSum += row.change;
            // The average moves halfway toward each new change rather than being a mean. Example:
            // 2 then 4 gives 3, and a further 6 gives 4.5.
            s.upAverage = s.upAverage == 0 ? row.change : (s.upAverage + row.change) / 2;
        } else if (row.change < 0) {
            ++s.downCount;
            s.downSum += row.change;
            s.downAverage = s.downAverage == 0 ? row.change : (s.downAverage + row.change) / 2;
        }
    }

    // Swing: a new high after a move that did not rise takes the long score
    // down (and the short score by half as much); a new low likewise.
    const FlashPosition before = previous ? previous->position : FlashPosition::Flat;
    const double beforeChange = previous ? previous->change : 0;
    const double f = setup_.swingFactor;
    if (price > s.runningHigh) {
        s.runningHigh = price;
        // Example with f = 0.8, a long score of 5 and a short score of 4: the long score becomes 4
        // and the short score becomes 4 - 4*0.2/2 = 3.6.
        if (setup_.swingOn && before != FlashPosition::Short && beforeChange <= 0) {
            s.longScore *= f;
            s.shortScore -= s.shortScore * (1 - f) / 2;
        }
    } else if (price < s.runningLow) {
        s.runningLow = price;
        if (setup_.swingOn && before != FlashPosition::Long && beforeChange >= 0) {
            s.shortScore *= f;
            s.longScore -= s.longScore * (1 - f) / 2;
        }
    }
    s.longScore = std::max(s.longScore, 0.0);
    s.shortScore = std::max(s.shortScore, 0.0);

    // The previous row's entry and position carry over before any signal, so a row without a
    // signal repeats its predecessor's position.
    row.entry = previous ? previous->entry : 0;
    row.position = before;
    s.previous = i;

    // Scoring.
    if (time - s.lastScoreTime >= setup_.samplingSeconds) {
        // Example: a reference of 100 and a price of 100.5 give a delta of 0.5, which adds 1 to
        // the long score and resets the tallies. A zero delta only moves the reference and the
        // score time.
        const double delta = rounded(price - s.scoreReference);
        s.scoreReference = price;
        s.lastScoreTime = time;
        if (delta != 0) {
            s.upSum = s.downSum = 0;
            s.upCount = s.downCount = 0;
            (delta > 0 ? s.longScore : s.shortScore) += 1;
        }
    }

    // Instruments that make no signals still keep their scores and highs and lows, but stop here.
    if (!instrument_.producesSignals())
        return;

    // Stops.
    bool profitStop = false;
    bool lossStop = false;
    if (row.position != FlashPosition::Flat) {
        const double result = rounded(row.position == FlashPosition::Long ? price - row.entry : row.entry - price);
        const auto& sp = setup_.stopProfit;
        const auto& sl = setup_.stopLoss;
        // Example: with a profit amount of 2, a long entry of 100 and a price of 102, the result
        // is 2 and the profit stop fires.
        if (sp.enabled && result > 0 && profitAmount_ && std::abs(*profitAmount_) <= result)
            profitStop = true;
        if (sl.enabled && result < 0 && lossAmount_ && std::abs(*lossAmount_) <= std::abs(result))
            lossStop = true;
    }
    const bool stopped = profitStop || lossStop;

    const int n = setup_.strategyNo;
    const int day = timeOfDay(row.time);
    // A row counts as evening only when it and the first processed row are both at or after 18:00.
    const bool evening = day >= kEveningStart && timeOfDay(rows[std::size_t(s.first)].time) >= kEveningStart;
    // Example: with a session end of 48600 and a time of day of 47500, only 1100 seconds remain,
    // so no score opens a position. Stops still act.
    const bool mayOpen = sessionEnd_ == 0 || sessionEnd_ - day > kNoOpeningSeconds || evening;
    // The gap is truncated. Example: scores of 3.7 and 1 give 2, which is not apart when n is 3.
    const bool scoresApart = std::trunc(std::abs(s.longScore - s.shortScore)) >= n;

    if (stopped || (scoresApart && mayOpen)) {
        const FlashPosition position = row.position;
        // A stop always trades against the held position; a score signal trades toward the higher
        // score unless that side is already held.
        const bool towardsLong = stopped ? position == FlashPosition::Short
                                         : s.longScore > s.shortScore && position != FlashPosition::Long;
        const bool towardsShort = stopped ? position == FlashPosition::Long
                                          : s.longScore < s.shortScore && position != FlashPosition::Short;
        if (towardsLong || towardsShort) {
            const FlashPosition closing = towardsLong ? FlashPosition::Short : FlashPosition::Long;
            // A score signal or a loss stop with reverse opens the other side. A profit stop, or a
            // loss stop without reverse, only closes.
            const bool reopen = !stopped || (lossStop && setup_.stopLoss.reverse);
            QString closeText;
            double result = 0;
            // The close text and the result exist only when the position being closed is held with
            // a nonzero entry.
            if (position == closing && row.entry != 0) {
                result = rounded(towardsLong ? row.entry - price : price - row.entry);
                s.realized += result;
                row.signal = towardsLong ? FlashSignal::ShortClose : FlashSignal::LongClose;
                closeText = (towardsLong ? words_.shortClose : words_.longClose) + signedValue(result);
            }
            if (reopen) {
                if (!closeText.isEmpty())
                    addMessage(i, closeText, false, result, cues);
                // On a reversal the row shows only the open signal, while both messages are
                // recorded, the close first.
                row.signal = towardsLong ? FlashSignal::LongOpen : FlashSignal::ShortOpen;
                addMessage(i, (towardsLong ? words_.longOpen : words_.shortOpen) + priceText(price),
                           true, 0, cues);
                row.entry = price;
                row.position = towardsLong ? FlashPosition::Long : FlashPosition::Short;
            } else {
                if (!closeText.isEmpty())
                    addMessage(i, closeText + u' ' + priceText(price), false, result, cues);
                row.entry = 0;
                row.position = FlashPosition::Flat;
            }
        }
        // Scores after a signal: re-seeded from the position the stop
        // closed, kept after a profit stop without re-seeding or a loss stop
        // that did not reverse, cleared otherwise.
        const bool notFirst = i != s.first;
        // Uses the position from before the signal. Example: with n = 3 and a factor of 0.5 after
        // a long is closed, the long score becomes 1.5 and the short score 3.
        const auto reseedFrom = [&](double factor) {
            if (position == FlashPosition::Long) {
                s.longScore = n * factor;
                s.shortScore = n;
            } else if (position == FlashPosition::Short) {
                s.shortScore = n * factor;
                s.longScore = n;
            }
        };
        if (profitStop && setup_.stopProfit.reseed && notFirst) {
            reseedFrom(setup_.stopProfit.reseedFactor);
        } else if (lossStop && setup_.stopLoss.reseed && notFirst) {
            reseedFrom(setup_.stopLoss.reseedFactor);
        } else if (!profitStop && !(lossStop && !setup_.stopLoss.reverse)) {
            s.longScore = s.shortScore = 0;
            s.upAverage = s.downAverage = 0;
        }
    }

    // Forced close, once per run.
    if (!s.forcedCloseDone && sessionEnd_ != 0 && day >= sessionEnd_ - kForcedCloseSeconds && !evening) {
        s.forcedCloseDone = true;
        if (row.position != FlashPosition::Flat) {
            const bool wasLong = row.position == FlashPosition::Long;
            const double result = rounded(wasLong ? price - row.entry : row.entry - price);
            s.realized += result;
            addMessage(i,
                       words_.forcedClose + priceText(price) + u'(' + (wasLong ? words_.longCloseTag : words_.shortCloseTag)
                           + signedValue(result) + u')',
                       false, result, cues);
            row.signal = FlashSignal::ForcedClose;
            row.entry = 0;
            row.position = FlashPosition::Flat;
        }
    }
}

void HfSimulator::summarise(std::span<const TRANSACTION_ROW> rows)
{
    HfSummary& out = summary_;
    out.realized = state_.realized;
    out.unrealized = 0;
    if (state_.last >= 0) {
        // The unrealized result is taken from the last processed row's position against that row's
        // price.
        const TRANSACTION_ROW& row = rows[std::size_t(state_.last)];
        if (row.position == FlashPosition::Long)
            out.unrealized = rounded(row.price - row.entry);
        else if (row.position == FlashPosition::Short)
            out.unrealized = rounded(row.entry - row.price);
    }
    out.messages = static_cast<int>(messages_.size());
    const double total = rounded(out.realized + out.unrealized);
    // Example: a total of 3.5 with 2 decimals and 4 messages gives "高頻績效:+3.50(4)" in the
    // traditional script.
    out.performance = textFor("高頻績效:", "高频绩效:") + signedValue(total) + u'(' + QString::number(out.messages) + u')';
    out.strategy = textFor("策略:", "策略:") + QString::asprintf("%2d ", setup_.strategyNo)
                   + (setup_.swingOn ? textFor("擺蕩:", "摆荡:") + QString::asprintf("%.0f", setup_.swingFactor * 10)
                                     : textFor("不擺蕩", "不摆荡"));
    out.recent = textFor("近績效:", "近绩效:") + signedValue(out.unrealized);
    // Example: strategy 3, a total of 3.5 and 4 messages give "n3,A+3.50,N4".
    out.ranking = QStringLiteral("n%1,A").arg(setup_.strategyNo) + signedValue(total)
                  + QStringLiteral(",N%1").arg(out.messages);
}

QString HfSimulator::messageRowText(std::span<const TRANSACTION_ROW> rows, int m) const
{
    // An index outside the messages gives an empty text.
    if (m < 0 || m >= messages_.size())
        return {};
    const HfMessage& message = messages_[m];
    // A message whose transaction lies outside the rows is shown with the time 00:00:00.
    const int day = message.transaction >= 0 && message.transaction < static_cast<int>(rows.size())
                        ? timeOfDay(rows[std::size_t(message.transaction)].time)
                        : 0;
    return QString::asprintf("%02d:%02d:%02d ", day / 3600, day / 60 % 60, day % 60) + message.text;
}

} // namespace qdx
