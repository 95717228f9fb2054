/*
 * Converts TICK_SLOT between the in-memory struct, the 40-byte cache record written field by field
 * at fixed offsets, and the 20-byte little-endian wire tick. Reading either form clamps prices at
 * 0, and the wire form also rounds them to 5 decimals.
 */
#include "core/ticks/tick_slot.h"

#include "core/bars/record_bytes.h"

#include <QtEndian>
#include <algorithm>
#include <cmath>
#include <cstring>

namespace qdx {

std::array<std::byte, TICK_SLOT::kSize> TICK_SLOT::toBytes() const
{
    // Zero-initialised, so the reserved bytes 4..7 and 36..39 are written as zeros.
    std::array<std::byte, kSize> out{};
    record::put<uint32_t, 0>(out, time);
    record::put<double, 8>(out, price);
    record::put<double, 16>(out, price2);
    record::put<int32_t, 24>(out, volume);
    record::put<int32_t, 28>(out, leftX);
    record::put<int32_t, 32>(out, rightX);
    return out;
}

TICK_SLOT TICK_SLOT::fromBytes(std::span<const std::byte, kSize> bytes)
{
    TICK_SLOT slot;
    slot.time = record::get<uint32_t, 0>(bytes);
    // A negative price is no price, as on the wire.
    slot.price = std::max(0.0, record::get<double, 8>(bytes));
    slot.price2 = std::max(0.0, record::get<double, 16>(bytes));
    slot.volume = record::get<int32_t, 24>(bytes);
    slot.leftX = record::get<int32_t, 28>(bytes);
    slot.rightX = record::get<int32_t, 32>(bytes);
    return slot;
}

double roundTickPrice(double value)
{
    if (!std::isfinite(value))
        return 0;
    // Five decimals as decimal text would write them, read back.
    const double rounded = std::round(value * 100000.0) / 100000.0;
    // A huge finite value can overflow to infinity when multiplied; it is stored as 0 too.
    return std::isfinite(rounded) ? rounded : 0;
}

std::optional<TICK_SLOT> readWireTick(QByteArrayView bytes)
{
    if (bytes.size() < qsizetype(TICK_SLOT::kWireSize))
        return std::nullopt;
    const auto* p = reinterpret_cast<const uchar*>(bytes.data());
    TICK_SLOT slot;
    slot.time = qFromLittleEndian<quint32>(p);
    const float price = qFromLittleEndian<float>(p + 4);
    const float price2 = qFromLittleEndian<float>(p + 8);
    slot.volume = qFromLittleEndian<qint32>(p + 12);
    // roundTickPrice turns non-finite values into 0, and max clamps negative ones.
    slot.price = std::max(0.0, roundTickPrice(price));
    slot.price2 = std::max(0.0, roundTickPrice(price2));
    return slot;
}

std::array<std::byte, TICK_SLOT::kWireSize> wireTickBytes(const TICK_SLOT& slot)
{
    std::array<std::byte, TICK_SLOT::kWireSize> out{};
    auto* p = reinterpret_cast<uchar*>(out.data());
    qToLittleEndian<quint32>(slot.time, p);
    // Narrowing to float keeps only about 7 significant digits. leftX and rightX are not part of
    // the wire form, and its last four bytes stay zero.
    qToLittleEndian<float>(float(slot.price), p + 4);
    qToLittleEndian<float>(float(slot.price2), p + 8);
    qToLittleEndian<qint32>(slot.volume, p + 12);
    return out;
}

} // namespace qdx
