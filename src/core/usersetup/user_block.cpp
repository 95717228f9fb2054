/*
 * Converts between the fixed 4,560-byte user block and UserBlock: ten condition texts, then fifty
 * alarm records laid out as code, upper price, lower price and kinds word. Parsing and serializing
 * walk the same field order, so a block whose texts fit their widths round-trips.
 */
#include "core/usersetup/user_block.h"

#include "core/codec/byte_reader.h"

#include <QtEndian>
#include <cstring>

namespace qdx {

namespace {

// The text before the field's NUL, or empty when the field has none.
QByteArray fieldText(QByteArrayView field)
{
    // memchr looks only within this field's width, so a text never runs on into the next field.
    const void* nul = std::memchr(field.data(), 0, static_cast<size_t>(field.size()));
    if (!nul)
        return {};
    return field.first(static_cast<const char*>(nul) - field.data()).toByteArray();
}

void putField(char* out, qsizetype width, const QByteArray& text)
{
    // Copies at most width - 1 bytes, and the byte after them stays NUL from the zero-filled
    // buffer. For example, a 20-byte code keeps 15 bytes in its 16-byte field.
    const qsizetype n = std::min(text.size(), width - 1);
    std::memcpy(out, text.constData(), static_cast<size_t>(n));
}

} // namespace

std::optional<UserBlock> parseUserBlock(QByteArrayView payload)
{
    if (payload.size() < kUserBlockBytes)
        return std::nullopt;
    ByteReader reader(payload);
    UserBlock block;
    for (QByteArray& slot : block.slots) {
        QByteArrayView bytes;
        reader.readBytes(kSlotBytes, bytes);
        slot = fieldText(bytes);
    }
    // Every field is read before the free-slot check, so each record consumes its 40 bytes and the
    // next record stays aligned.
    for (AlarmRecord& alarm : block.alarms) {
        QByteArrayView code, upper, lower;
        int32_t kinds = 0;
        reader.readBytes(kAlarmCodeBytes, code);
        reader.readBytes(kAlarmPriceBytes, upper);
        reader.readBytes(kAlarmPriceBytes, lower);
        reader.readI32(kinds);
        alarm.code = fieldText(code);
        if (alarm.code.isEmpty())
            continue;   // a free slot carries nothing else
        alarm.upper = fieldText(upper);
        alarm.lower = fieldText(lower);
        alarm.kinds = kinds & kAlarmKindMask;
    }
    return block;
}

QByteArray serializeUserBlock(const UserBlock& block)
{
    QByteArray out(kUserBlockBytes, '\0');
    char* p = out.data();
    for (const QByteArray& slot : block.slots) {
        putField(p, kSlotBytes, slot);
        p += kSlotBytes;
    }
    for (const AlarmRecord& alarm : block.alarms) {
        if (!alarm.isFree()) {
            putField(p, kAlarmCodeBytes, alarm.code);
            putField(p + kAlarmCodeBytes, kAlarmPriceBytes, alarm.upper);
            putField(p + kAlarmCodeBytes + kAlarmPriceBytes, kAlarmPriceBytes, alarm.lower);
            qToLittleEndian<int32_t>(alarm.kinds, p + kAlarmCodeBytes + 2 * kAlarmPriceBytes);
        }
        p += kAlarmRecordBytes;
    }
    return out;
}

} // namespace qdx
