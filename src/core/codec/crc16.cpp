/*
 * Computes the reflected CRC-16 with polynomial 0xA001 through a 256-entry table built at compile
 * time. Every overload funnels into the span form, and the Crc16 forms start it from 0.
 */
#include "core/codec/crc16.h"

#include <array>

namespace qdx {
namespace {

constexpr std::array<uint16_t, 256> makeTable()
{
    std::array<uint16_t, 256> table{};
    for (unsigned i = 0; i < 256; ++i) {
        uint16_t crc = static_cast<uint16_t>(i);
        // Eight shift-and-conditional-XOR steps per byte value; for i = 1 they give 0xC0C1.
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 1) ? static_cast<uint16_t>((crc >> 1) ^ 0xA001) : static_cast<uint16_t>(crc >> 1);
        table[i] = crc;
    }
    return table;
}

constexpr std::array<uint16_t, 256> kTable = makeTable();

} // namespace

uint16_t Crc16Update(std::span<const std::byte> data, uint16_t crc)
{
    // Each byte XORed into the CRC's low byte picks a table entry. crc carries over between calls,
    // so a buffer can be fed in pieces.
    for (std::byte b : data)
        crc = static_cast<uint16_t>((crc >> 8) ^ kTable[(crc ^ std::to_integer<uint8_t>(b)) & 0xFF]);
    return crc;
}

uint16_t Crc16Update(const void* data, size_t length, uint16_t crc)
{
    // Zero length returns early, so a null pointer never becomes a span.
    if (length == 0)
        return crc;
    return Crc16Update(std::span(static_cast<const std::byte*>(data), length), crc);
}

uint16_t Crc16Update(const QByteArray& data, uint16_t crc)
{
    return Crc16Update(data.data(), static_cast<size_t>(data.size()), crc);
}

uint16_t Crc16(std::span<const std::byte> data) { return Crc16Update(data, 0); }
uint16_t Crc16(const void* data, size_t length) { return Crc16Update(data, length, 0); }
uint16_t Crc16(const QByteArray& data) { return Crc16Update(data, 0); }

} // namespace qdx
