#pragma once
// The decision alarms of the user block: price texts as the setup page
// accepts them, the compaction done on confirming, and the upload text
// "code,kinds,upper,lower;" (binary command 1) with its reading on the
// server side.
#include "core/usersetup/user_block.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <array>
#include <vector>

namespace qdx {

using AlarmSlots = std::array<AlarmRecord, kAlarmSlots>;

inline constexpr qsizetype kMaxAlarmPriceChars = 9;
// The terminal's upload buffer.
inline constexpr qsizetype kMaxAlarmUploadBytes = 60'000;

enum class PriceText {
    Valid,        // a number: stored
    Incomplete,   // a start of one ("", "-", "."): kept in the edit, not stored
    Invalid,      // too long, or not a number: refused
};
PriceText checkAlarmPriceText(QByteArrayView text);

// Free slots are filled by the used slots after them, order kept.
void compactAlarms(AlarmSlots& alarms);

// The used records from the first up to the first free one, an empty price
// written as "0".
QByteArray alarmUploadText(const AlarmSlots& alarms);

// The records of an upload text, at most 50; a record whose code or prices
// are not well-formed is skipped.
std::vector<AlarmRecord> parseAlarmUpload(QByteArrayView text);

// The caption of each kind bit (1 to 128) in check-box order.
QString alarmKindCaption(int32_t bit);
// The same in a given script (the server writes alarm texts in its region's).
QString alarmKindCaptionIn(int32_t bit, bool traditional);
inline constexpr std::array<int32_t, 8> kAlarmKindBits{AlarmAtOrAbove, AlarmAtOrBelow, AlarmBuy, AlarmSell,
                                                        AlarmBottom,    AlarmTop,       AlarmOversold,
                                                        AlarmOverbought};

// The price of a stored text (0 for an empty or "0" text: no limit).
double alarmPriceValue(const QByteArray& text);

} // namespace qdx
