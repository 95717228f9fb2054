#pragma once
// CRC-16/ARC (polynomial 0x8005 reflected as 0xA001, initial value 0, no final
// XOR). Frames carry it low byte first right after the covered bytes, so the
// CRC over an intact frame including its two CRC bytes is 0.
#include <QByteArray>
#include <cstddef>
#include <cstdint>
#include <span>

namespace qdx {

uint16_t Crc16Update(std::span<const std::byte> data, uint16_t crc);
uint16_t Crc16Update(const void* data, size_t length, uint16_t crc);
uint16_t Crc16Update(const QByteArray& data, uint16_t crc);

uint16_t Crc16(std::span<const std::byte> data);
uint16_t Crc16(const void* data, size_t length);
uint16_t Crc16(const QByteArray& data);

} // namespace qdx
