#include "core/flash/transaction_store.h"

#include "core/bars/bar_math.h"
#include "core/codec/byte_reader.h"
#include "core/text/tagged_items.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace qdx {

namespace {

// Prices and bases beyond this many units cannot come from a real market and
// would lose precision as doubles; a delta or base past it is malformed.
constexpr int64_t kMaxUnits = int64_t(1) << 50;
constexpr int kHeaderFields = 9;

// A whole decimal integer with an optional '-', nothing else.
std::optional<int64_t> strictInteger(QByteArrayView text)
{
    if (text.isEmpty())
        return std::nullopt;
    int64_t value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    if (error != std::errc() || stop != end)
        return std::nullopt;
    return value;
}

// A non-negative decimal number written with digits and at most one point.
std::optional<double> strictVolume(QByteArrayView text)
{
    if (text.isEmpty() || text.size() > 32)
        return std::nullopt;
    double value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value, std::chars_format::fixed);
    if (error != std::errc() || stop != end || !std::isfinite(value) || value < 0)
        return std::nullopt;
    return value;
}

bool withinUnits(int64_t value) { return value > -kMaxUnits && value < kMaxUnits; }

struct Header {
    int kind = 0;
    QByteArrayView rawCode;
    int decimals = 0;
    int64_t base = 0;
    int64_t start = 0;
    int64_t count = 0;
    int64_t time = 0;
    double cumulative = 0;
    int sessionEnd = 0;
};

std::optional<Header> readHeader(QByteArrayView record, int maxTransactions)
{
    QByteArrayView fields[kHeaderFields];
    int n = 0;
    qsizetype from = 0;
    while (n < kHeaderFields) {
        const qsizetype comma = record.indexOf(',', from);
        fields[n++] = record.sliced(from, (comma < 0 ? record.size() : comma) - from);
        if (comma < 0)
            break;
        from = comma + 1;
    }
    // The session end may be missing: then there is none.
    if (n < kHeaderFields - 1)
        return std::nullopt;
    Header h;
    const auto kind = strictInteger(fields[0]);
    const auto decimals = strictInteger(fields[2]);
    const auto base = strictInteger(fields[3]);
    const auto start = strictInteger(fields[4]);
    const auto count = strictInteger(fields[5]);
    const auto time = strictInteger(fields[6]);
    const auto cumulative = strictVolume(fields[7]);
    const auto end = n == kHeaderFields && !fields[8].isEmpty() ? strictInteger(fields[8]) : std::optional<int64_t>(0);
    if (!kind || !decimals || !base || !start || !count || !time || !cumulative || !end)
        return std::nullopt;
    // A negative power of ten is no divisor; more than 8 decimals no price
    // format of the terminal shows.
    if (*kind < 0 || *kind > 0xFFFF || *decimals < 0 || *decimals > 8 || !withinUnits(*base))
        return std::nullopt;
    if (*start < 0 || *count < 0 || *start > maxTransactions || *count > maxTransactions - *start)
        return std::nullopt;
    if (*time < 0 || *time > std::numeric_limits<uint32_t>::max() || *end < 0 || *end > 86400)
        return std::nullopt;
    h.kind = static_cast<int>(*kind);
    h.rawCode = fields[1];
    h.decimals = static_cast<int>(*decimals);
    h.base = *base;
    h.start = *start;
    h.count = *count;
    h.time = *time;
    h.cumulative = *cumulative;
    h.sessionEnd = static_cast<int>(*end);
    return h;
}

// The running values a record's deltas apply to.
struct Running {
    int64_t base = 0;
    int64_t time = 0;
    double cumulative = 0;
    double divisor = 1;
    double limitUp = 0;
    double limitDown = 0;
};

// One record into row; false when an item is malformed (row is then unused).
bool readRecord(QByteArrayView record, Running& run, TRANSACTION_ROW& row)
{
    row = TRANSACTION_ROW{};
    Running next = run;
    double volume = 0;
    for (const TaggedItem item : TaggedItems(record)) {
        const char tag = item.tag;
        const QByteArrayView text = item.value;
        if (tag == 'V') {
            const auto value = strictVolume(text);
            if (!value)
                return false;
            volume = *value;
            next.cumulative = run.cumulative + volume;
            continue;
        }
        const auto value = strictInteger(text);
        if (!value || !withinUnits(*value))
            return false;
        switch (tag) {
        case 'T': {
            const int64_t time = next.time + *value;
            if (time < 0 || time > std::numeric_limits<uint32_t>::max())
                return false;
            next.time = time;
            break;
        }
        case 'P':
            if (!withinUnits(next.base + *value))
                return false;
            next.base += *value;
            break;
        case 'B': row.bid = double(next.base + *value) / next.divisor; break;
        case 'A': row.ask = double(next.base + *value) / next.divisor; break;
        case 'U': next.limitUp = double(next.base + *value) / next.divisor; break;
        case 'D': next.limitDown = double(next.base + *value) / next.divisor; break;
        default: break;   // items of later servers are skipped
        }
    }
    // A record without "P" trades at the running base.
    row.time = static_cast<uint32_t>(next.time);
    row.price = double(next.base) / next.divisor;
    row.volume = volume;
    row.cumulative = next.cumulative;
    run = next;
    return true;
}

int sideOf(const TRANSACTION_ROW& row)
{
    if (row.bid == 0 || row.ask == 0)
        return 0;
    const double mid = (row.bid + row.ask) / 2;
    return row.price > mid ? 2 : row.price < mid ? 1 : 0;
}

} // namespace

void TransactionStore::reset()
{
    rows_.clear();
    rows_.shrink_to_fit();
    stock_ = STOCK_NAME{};
    hasInstrument_ = false;
    reference_ = limitUp_ = limitDown_ = 0;
    sessionEnd_ = 0;
    decimals_ = 2;
}

void TransactionStore::setInstrument(const STOCK_NAME& stock)
{
    reset();
    stock_ = stock;
    hasInstrument_ = !stock.rawCodeBytes().isEmpty();
    decimals_ = clampDecimals(stock.decimals);
}

int TransactionStore::lastLoaded() const
{
    for (int i = size() - 1; i >= 0; --i)
        if (rows_[std::size_t(i)].loaded())
            return i;
    return -1;
}

int TransactionStore::firstLoaded() const
{
    for (int i = 0; i < size(); ++i)
        if (rows_[std::size_t(i)].loaded())
            return i;
    return -1;
}

TransactionApply TransactionStore::apply(QByteArrayView payload)
{
    TransactionApply result;
    if (!hasInstrument_ || payload.isEmpty())
        return result;
    const auto subKind = static_cast<uint8_t>(payload[0]);
    if (subKind < 1 || subKind > 3)
        return result;
    result.kind = static_cast<TransactionReplyKind>(subKind);
    ByteReader reader(payload.sliced(1));
    QByteArrayView headerText;
    if (!reader.readToken(';', headerText)) {
        result.status = TransactionApplyStatus::Malformed;
        return result;
    }
    const std::optional<Header> header = readHeader(headerText, max_);
    if (!header) {
        result.status = TransactionApplyStatus::Malformed;
        return result;
    }
    if (header->kind != stock_.kind || header->rawCode != stock_.rawCodeBytes())
        return result;   // Ignored: another instrument

    Running run;
    run.base = header->base;
    run.time = header->time;
    run.cumulative = header->cumulative;
    run.divisor = priceScale(header->decimals);
    // A full load starts over; later replies keep the limits already known.
    const bool full = result.kind == TransactionReplyKind::FullLoad;
    run.limitUp = full ? 0 : limitUp_;
    run.limitDown = full ? 0 : limitDown_;

    // Records are read before the array grows, so its size follows what the
    // payload holds, not what the header claims.
    std::vector<TRANSACTION_ROW> parsed;
    parsed.reserve(std::size_t(std::min<int64_t>(header->count, reader.remaining() / 2 + 1)));
    bool complete = true;
    for (int64_t i = 0; i < header->count; ++i) {
        QByteArrayView record;
        TRANSACTION_ROW row;
        if (!reader.readToken(';', record) || !readRecord(record, run, row)) {
            complete = false;
            break;
        }
        parsed.push_back(row);
    }

    const auto first = static_cast<int>(header->start);
    if (full) {
        // The header's base price is the first reference for prices.
        rows_.clear();
        reference_ = double(header->base) / run.divisor;
    }
    decimals_ = header->decimals;
    sessionEnd_ = header->sessionEnd;
    limitUp_ = run.limitUp;
    limitDown_ = run.limitDown;
    const std::size_t needed = std::size_t(first) + parsed.size();
    if (rows_.size() < needed)
        rows_.resize(needed);
    std::copy(parsed.begin(), parsed.end(), rows_.begin() + first);
    recompute(first, first + static_cast<int>(parsed.size()));

    result.first = first;
    result.applied = static_cast<int>(parsed.size());
    result.status = complete ? TransactionApplyStatus::Applied : TransactionApplyStatus::Partial;
    return result;
}

void TransactionStore::recompute(int from, int to)
{
    const double scale = double(stock_.priceScale);
    // The previous loaded transaction, skipping rows not loaded yet, so a
    // gap never counts as a fall to zero.
    double previous = reference_;
    for (int i = from - 1; i >= 0; --i) {
        if (rows_[std::size_t(i)].loaded()) {
            previous = rows_[std::size_t(i)].price;
            break;
        }
    }
    for (int i = from; i < size(); ++i) {
        TRANSACTION_ROW& row = rows_[std::size_t(i)];
        if (!row.loaded())
            continue;
        row.change = RoundToDecimals(row.price - previous, scale);
        row.side = sideOf(row);
        previous = row.price;
        if (i >= to)
            break;   // the first loaded row after the range is done
    }
}

void TransactionStore::appendForTest(std::span<const TRANSACTION_ROW> rows, double reference, int decimals,
                                     int sessionEnd)
{
    if (rows_.empty())
        reference_ = reference;
    decimals_ = clampDecimals(decimals);
    sessionEnd_ = sessionEnd;
    const int from = size();
    rows_.insert(rows_.end(), rows.begin(), rows.end());
    recompute(from, size());
}

} // namespace qdx
