#pragma once
// The minute signal list the server sends for the profit study of one
// instrument and one bar length, in one or more payloads:
//
//   kind;rawCode;period;n;k;record;record;...
//   record: t<time>,S<state>,O<open>,H<high>,L<low>,N<close>,T<turning>,A<exit>
//
// n is the length of the whole list and k the index of the payload's first
// record; k = 0 starts a new list, a later payload continues it where the
// previous one stopped. The list is complete when its newest record (index
// n - 1) has arrived. Records are oldest first.
#include <QByteArray>
#include <QByteArrayView>
#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

namespace qdx {

// More records than this in one list are refused: a list is a few days of
// signals, and n sizes the arrays before any record has arrived.
inline constexpr int kMaxMinuteSignalRecords = 100000;
// An item value of this many bytes or more is skipped.
inline constexpr qsizetype kMaxSignalItemBytes = 16;

// One item's value kept in the record itself: a list holds tens of
// thousands of records, and seven heap strings each would cost more than
// reading them.
class SignalText {
public:
    SignalText() = default;
    // Values of kMaxSignalItemBytes or more are not kept (the reader skips
    // them).
    explicit SignalText(QByteArrayView value)
    {
        if (value.size() >= kMaxSignalItemBytes)
            return;
        std::copy(value.begin(), value.end(), bytes_.begin());
        size_ = static_cast<uint8_t>(value.size());
    }
    QByteArrayView view() const { return QByteArrayView(bytes_.data(), size_); }
    operator QByteArrayView() const { return view(); }
    qsizetype size() const { return size_; }
    bool isEmpty() const { return size_ == 0; }
    char front() const { return bytes_[0]; }
    friend bool operator==(const SignalText& a, QByteArrayView b) { return a.view() == b; }

private:
    std::array<char, kMaxSignalItemBytes> bytes_{};
    uint8_t size_ = 0;
};

struct MinuteSignalRecord {
    int32_t time = 0;          // end of the signal bar, seconds (local time read as UTC); -1 the forecast bar
    SignalText state;          // empty: a plain bar; one letter opens; two or more close
    // Prices as the server wrote them; read as numbers where they are used.
    SignalText open, high, low, close;
    SignalText turning;        // the entry price of an opening signal
    SignalText exit;           // the exit price of a closing signal

    bool isForecast() const { return time == -1; }
};

// What the list must belong to: the page's instrument and the bar length it
// asked for.
struct SignalListOwner {
    int kind = 0;
    QByteArrayView rawCode;
    int period = 0;
};

enum class SignalListStatus {
    Ignored,     // another instrument or bar length, or no list in progress to continue
    Malformed,   // header missing or out of range
    Partial,     // records taken, more to come
    Complete,    // the newest record has arrived
};

class MinuteSignalList {
public:
    // Takes one payload. A payload for another owner, a continuation that
    // does not follow on from the records held (another n, a gap or an
    // overlap) and a payload after completion (unless it restarts with k = 0)
    // change nothing.
    SignalListStatus apply(QByteArrayView payload, const SignalListOwner& owner);

    void clear();
    int period() const { return period_; }
    bool complete() const { return complete_; }
    // All n records, oldest first; records not yet arrived are empty.
    const std::vector<MinuteSignalRecord>& records() const { return records_; }
    int received() const { return next_; }
    // Index of the first record the last payload taken carried.
    int lastStart() const { return lastStart_; }

private:
    std::vector<MinuteSignalRecord> records_;
    int period_ = 0;
    int next_ = 0;             // index the next payload must start at
    int lastStart_ = 0;
    bool complete_ = false;
};

// Reads one record's items into record; unknown letters and over-long values
// are skipped, so a record with none of the items stays empty.
void readSignalRecord(QByteArrayView text, MinuteSignalRecord& record);

} // namespace qdx
