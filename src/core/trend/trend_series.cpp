/*
 * Holds samples in a vector capped at capacity_, dropping the oldest ones in blocks when it is
 * full. apply decodes the whole reply first, decides whether it restarts the day, then grows the
 * buffer and adds the samples one by one. The window is kept in range through setWindow.
 */
#include "core/trend/trend_series.h"

#include "core/codec/byte_reader.h"

#include <algorithm>

namespace qdx {

namespace {

bool readI16(ByteReader& in, int32_t& out)
{
    uint16_t raw = 0;
    if (!in.readU16(raw))
        return false;
    // Example: raw 0xFFFF reads as −1.
    out = int16_t(raw);   // widened with its sign
    return true;
}

} // namespace

void TrendSeries::reserve(int n)
{
    n = std::min(n, kMaxCapacity);
    if (n <= capacity_)
        return;
    // Growing discards the held samples as well as making room.
    samples_.clear();
    samples_.reserve(size_t(n));
    capacity_ = n;
    if (window_ == 0)
        window_ = n;
}

void TrendSeries::add(const TrendSample& sample)
{
    if (capacity_ <= 0)
        return;
    if (count() >= capacity_) {
        // Example: capacity 40 drops 20 and any larger capacity also drops 20. Capacity 1 gives 0,
        // which the max raises to 1.
        const int dropped = capacity_ <= 40 ? capacity_ / 2 : 20;
        samples_.erase(samples_.begin(), samples_.begin() + std::max(1, dropped));
    }
    samples_.push_back(sample);
}

void TrendSeries::clear()
{
    samples_.clear();
    capacity_ = 0;
    window_ = 0;
}

TrendApply TrendSeries::apply(QByteArrayView payload)
{
    ByteReader in(payload);
    uint8_t form = 0;
    int32_t n = 0;
    // The count is signed, so a count with its top bit set reads as negative and is dropped.
    if (!in.readU8(form) || !readI16(in, n) || n <= 0 || form > 1)
        return TrendApply::Dropped;
    const qsizetype sampleSize = form == 0 ? 6 : 10;
    // The length is checked up front, so the unchecked reads below never run short.
    if (in.remaining() < qsizetype(n) * sampleSize)
        return TrendApply::Dropped;   // shorter than its count: nothing is taken

    std::vector<TrendSample> incoming(static_cast<size_t>(n));
    for (TrendSample& s : incoming) {
        in.readI32(s.time);
        readI16(in, s.trend);
        if (form == 1) {
            readI16(in, s.dragon);
            readI16(in, s.phoenix);
        }
    }

    // A single-sample reply always appends, even when its time is not later.
    const bool sentAgain = n > 1 && !samples_.empty() && incoming.front().time <= samples_.back().time;
    if (sentAgain)
        samples_.clear();
    // When n exceeds the capacity, this also empties the held samples, so only the incoming ones
    // remain even if the result says Appended.
    reserve(n);
    for (const TrendSample& s : incoming)
        add(s);
    return sentAgain ? TrendApply::Replaced : TrendApply::Appended;
}

// Example: capacity 20 gives 20, and capacity 240 gives 30.
int TrendSeries::minimumWindow() const { return std::min(kWindowStep, capacity_); }

void TrendSeries::setWindow(int window) { window_ = std::clamp(window, minimumWindow(), maximumWindow()); }

} // namespace qdx
