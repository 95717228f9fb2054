/*
 * Converts STOCK_NAME records to and from their 76-byte serialised form and keeps the three fixed
 * text fields well formed. Reading copies each field, forces a terminator and zeroes everything
 * after the first NUL. Writing copies the arrays unchanged and relies on the setters having kept
 * them in that shape. The accessors return views that end at the first NUL.
 */
#include "core/market/stock_name.h"

#include <algorithm>
#include <cstring>

namespace qdx {

namespace {

template <std::size_t N>
void readText(std::array<char, N>& field, std::span<const std::byte, STOCK_NAME::kSize> bytes,
              std::size_t offset)
{
    std::memcpy(field.data(), bytes.data() + offset, N);
    // Forcing the last byte to NUL means the find below always stops inside the field.
    field[N - 1] = '\0';
    const auto end = std::find(field.begin(), field.end(), '\0');
    // Zeroing after the NUL makes the defaulted operator== compare texts alone, whatever bytes the
    // file held after them.
    std::fill(end, field.end(), '\0');
}

template <std::size_t N>
void writeText(const std::array<char, N>& field, std::array<std::byte, STOCK_NAME::kSize>& out,
               std::size_t offset)
{
    std::memcpy(out.data() + offset, field.data(), N);
}

template <std::size_t N>
QByteArrayView textOf(const std::array<char, N>& field)
{
    const auto end = std::find(field.begin(), field.end(), '\0');
    return QByteArrayView(field.data(), end - field.begin());
}

template <std::size_t N>
bool storeText(std::array<char, N>& field, QByteArrayView bytes)
{
    // Cleared first, so a rejected text leaves the field empty rather than holding its old value.
    field.fill('\0');
    // N - 1 keeps one byte for the terminator. An embedded NUL is refused because textOf would cut
    // the text there.
    if (static_cast<std::size_t>(bytes.size()) > N - 1 || bytes.contains('\0'))
        return false;
    std::copy(bytes.begin(), bytes.end(), field.begin());
    return true;
}

uint8_t byteAt(std::span<const std::byte, STOCK_NAME::kSize> bytes, std::size_t offset)
{
    return std::to_integer<uint8_t>(bytes[offset]);
}

} // namespace

STOCK_NAME STOCK_NAME::fromBytes(std::span<const std::byte, kSize> bytes)
{
    STOCK_NAME record;
    readText(record.code, bytes, kCodeOffset);
    readText(record.rawCode, bytes, kRawCodeOffset);
    readText(record.name, bytes, kNameOffset);
    // Assembled byte by byte as little-endian, so the result does not depend on the host's byte
    // order.
    record.priceScale = uint32_t(byteAt(bytes, kPriceScaleOffset))
                        | uint32_t(byteAt(bytes, kPriceScaleOffset + 1)) << 8
                        | uint32_t(byteAt(bytes, kPriceScaleOffset + 2)) << 16
                        | uint32_t(byteAt(bytes, kPriceScaleOffset + 3)) << 24;
    record.kind = static_cast<uint16_t>(byteAt(bytes, kKindOffset)
                                        | byteAt(bytes, kKindOffset + 1) << 8);
    record.decimals = byteAt(bytes, kDecimalsOffset);
    record.signalState = byteAt(bytes, kSignalStateOffset);
    record.market = byteAt(bytes, kMarketOffset);
    record.classNo = byteAt(bytes, kClassNoOffset);
    record.classGroupNo = byteAt(bytes, kClassGroupNoOffset);
    // The spare byte reads as 0, whatever the file held.
    record.spare = 0;
    return record;
}

std::array<std::byte, STOCK_NAME::kSize> STOCK_NAME::toBytes() const
{
    std::array<std::byte, kSize> out{};
    writeText(code, out, kCodeOffset);
    writeText(rawCode, out, kRawCodeOffset);
    writeText(name, out, kNameOffset);
    for (std::size_t i = 0; i < 4; ++i)
        out[kPriceScaleOffset + i] = std::byte((priceScale >> (8 * i)) & 0xFF);
    out[kKindOffset] = std::byte(kind & 0xFF);
    out[kKindOffset + 1] = std::byte(kind >> 8);
    out[kDecimalsOffset] = std::byte(decimals);
    out[kSignalStateOffset] = std::byte(signalState);
    out[kMarketOffset] = std::byte(market);
    out[kClassNoOffset] = std::byte(classNo);
    out[kClassGroupNoOffset] = std::byte(classGroupNo);
    out[kSpareOffset] = std::byte{0};
    return out;
}

QByteArrayView STOCK_NAME::codeBytes() const { return textOf(code); }
QByteArrayView STOCK_NAME::rawCodeBytes() const { return textOf(rawCode); }
QByteArrayView STOCK_NAME::nameBytes() const { return textOf(name); }

bool STOCK_NAME::setCode(QByteArrayView bytes) { return storeText(code, bytes); }
bool STOCK_NAME::setRawCode(QByteArrayView bytes) { return storeText(rawCode, bytes); }

void STOCK_NAME::setName(QByteArrayView bytes)
{
    // A NUL inside the bytes would end the name early anyway; cut there.
    const qsizetype nul = bytes.indexOf('\0');
    // For example, the bytes "AB\0CD" are stored as "AB".
    const QByteArrayView text = nul < 0 ? bytes : bytes.first(nul);
    if (static_cast<std::size_t>(text.size()) <= kMaxNameBytes)
        storeText(name, text);
    else
        storeText(name, truncateOnCharBoundary(text, kMaxNameBytes));
}

QString STOCK_NAME::displayName(Region region) const
{
    // Decoding happens on every call; the stored bytes stay in the code page.
    return decodeCodePage(nameBytes(), codePageFor(region));
}

STOCK_NAME STOCK_NAME::emptySlot()
{
    STOCK_NAME slot;
    // Six '-' bytes fit in the 15-byte limit, so setCode succeeds.
    slot.setCode("------");
    slot.setName("------");
    return slot;
}

bool STOCK_NAME::isEmptySlot() const
{
    // A default-constructed record, whose code is all zero, also counts as an empty slot.
    return code[0] == '\0' || code[0] == '-';
}

} // namespace qdx
