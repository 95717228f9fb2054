#pragma once
// The per-user block the data server keeps (reply 28, 4,560 bytes): the ten
// condition slots (256 bytes each, NUL-terminated text) followed by the 50
// decision alarm records (40 bytes each). A shorter payload is refused.
#include <QByteArray>
#include <QByteArrayView>
#include <array>
#include <cstdint>
#include <optional>

namespace qdx {

inline constexpr int kConditionSlots = 10;
inline constexpr int kAlarmSlots = 50;
inline constexpr qsizetype kSlotBytes = 256;
inline constexpr qsizetype kAlarmRecordBytes = 40;
inline constexpr qsizetype kAlarmCodeBytes = 16;
inline constexpr qsizetype kAlarmPriceBytes = 10;
inline constexpr qsizetype kAlarmsOffset = kConditionSlots * kSlotBytes;                  // 2,560
inline constexpr qsizetype kUserBlockBytes = kAlarmsOffset + kAlarmSlots * kAlarmRecordBytes;   // 4,560

// The alarm kinds: two price limits and six signals.
enum AlarmKind : int32_t {
    AlarmAtOrAbove = 1,
    AlarmAtOrBelow = 2,
    AlarmBuy = 4,
    AlarmSell = 8,
    AlarmBottom = 16,
    AlarmTop = 32,
    AlarmOversold = 64,
    AlarmOverbought = 128,
};
inline constexpr int32_t kAlarmKindMask = 0xFF;

struct AlarmRecord {
    QByteArray code;     // at most 15 bytes; empty = free slot
    QByteArray upper;    // price texts, at most 9 characters; may be empty
    QByteArray lower;
    int32_t kinds = 0;

    bool isFree() const { return code.isEmpty(); }
    bool operator==(const AlarmRecord&) const = default;
};

struct UserBlock {
    std::array<QByteArray, kConditionSlots> slots;   // texts without their NUL
    std::array<AlarmRecord, kAlarmSlots> alarms;
};

// Nothing when the payload is shorter than the block; extra bytes are
// ignored. A slot or field without a NUL in its width is taken as empty.
std::optional<UserBlock> parseUserBlock(QByteArrayView payload);

// The block's 4,560 bytes; over-long texts are cut to leave their NUL.
QByteArray serializeUserBlock(const UserBlock& block);

} // namespace qdx
