/*
 * Writes and reads the trend series' cache bytes. trendCacheBytes writes the version as a
 * little-endian double, then one 16-byte record per held sample, then zero records up to the
 * capacity. loadTrendCache checks the size and version before it touches the series, then adds
 * back every non-zero record.
 */
#include "core/trend/trend_cache.h"

#include "core/codec/byte_reader.h"

#include <QtEndian>

namespace qdx {

namespace {

void appendI32(QByteArray& out, int32_t value)
{
    uchar bytes[4];
    qToLittleEndian<int32_t>(value, bytes);
    out.append(reinterpret_cast<const char*>(bytes), 4);
}

} // namespace

QString trendCacheFileName(Region region)
{
    return region == Region::China ? QStringLiteral("CWeight.dat") : QStringLiteral("Weight.dat");
}

QByteArray trendCacheBytes(const TrendSeries& series)
{
    QByteArray out;
    // Example: a capacity of 240 gives 8 + 3840 bytes.
    out.reserve(8 + series.capacity() * kTrendCacheRecordSize);
    uchar version[8];
    qToLittleEndian<double>(kTrendCacheVersion, version);
    out.append(reinterpret_cast<const char*>(version), 8);
    for (const TrendSample& s : series.samples()) {
        appendI32(out, s.time);
        appendI32(out, s.trend);
        appendI32(out, s.dragon);
        appendI32(out, s.phoenix);
    }
    out.append((series.capacity() - series.count()) * kTrendCacheRecordSize, '\0');
    return out;
}

bool loadTrendCache(TrendSeries& series, QByteArrayView bytes)
{
    // Every rejection happens before series.clear(), so a bad file leaves the held samples in
    // place.
    if (bytes.size() < 8 || bytes.size() > kTrendCacheMaxSize || (bytes.size() - 8) % kTrendCacheRecordSize != 0)
        return false;
    ByteReader in(bytes);
    double version = 0;
    // An exact comparison, which holds because the same constant is written and read back as a
    // double.
    if (!in.readF64(version) || version != kTrendCacheVersion)
        return false;
    const int records = int(in.remaining() / kTrendCacheRecordSize);
    series.clear();
    // After the clear, the capacity and window are 0, so this sets both to the record count.
    // kTrendCacheMaxSize keeps that count within kMaxCapacity.
    series.reserve(records);
    TrendSample s;
    // The size check guarantees whole records, so the loop ends exactly at the end of the bytes.
    while (in.readI32(s.time) && in.readI32(s.trend) && in.readI32(s.dragon) && in.readI32(s.phoenix)) {
        if (s != TrendSample{})
            series.add(s);
    }
    return true;
}

} // namespace qdx
