/*
 * Checks alarm price text, packs the fixed alarm slots to the front, and converts them to and from
 * the upload text "code,kinds,upper,lower;". An empty price is written as "0", and "0" reads back
 * as empty. It also gives the caption of an alarm kind bit in traditional or simplified
 * characters, following the text mode.
 */
#include "core/usersetup/alarm_list.h"

#include "core/conditions/condition_text.h"
#include "core/text/list_text.h"
#include "core/text/text_mode.h"

namespace qdx {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

} // namespace

PriceText checkAlarmPriceText(QByteArrayView text)
{
    // The length check runs first, so an overlong text is Invalid even if it is a valid number.
    if (text.size() > kMaxAlarmPriceChars)
        return PriceText::Invalid;
    // Only digits, '.' and '-' can pass.
    for (const char c : text)
        if (!isDigit(c) && c != '.' && c != '-')
            return PriceText::Invalid;
    // The same number form a condition carries (its 10 characters are more than ours).
    if (parseConditionNumber(text))
        return PriceText::Valid;
    // Prefixes a user may still be typing, such as "-" on the way to "-1.5", are Incomplete rather
    // than Invalid.
    if (text.isEmpty() || text == "-" || text == "." || text == "-.")
        return PriceText::Incomplete;
    return PriceText::Invalid;
}

void compactAlarms(AlarmSlots& alarms)
{
    // A stable compaction: used alarms keep their order and each vacated slot is reset to a free
    // record.
    size_t to = 0;
    for (size_t from = 0; from < alarms.size(); ++from) {
        if (alarms[from].isFree())
            continue;
        if (to != from) {
            alarms[to] = alarms[from];
            alarms[from] = AlarmRecord{};
        }
        ++to;
    }
}

QByteArray alarmUploadText(const AlarmSlots& alarms)
{
    QByteArray text;
    for (const AlarmRecord& alarm : alarms) {
        // Stops at the first free slot, so only the alarms before it are uploaded.
        if (alarm.isFree())
            break;
        text += alarm.code + ',' + QByteArray::number(alarm.kinds) + ','
                + (alarm.upper.isEmpty() ? QByteArray("0") : alarm.upper) + ','
                + (alarm.lower.isEmpty() ? QByteArray("0") : alarm.lower) + ';';
    }
    return text;
}

std::vector<AlarmRecord> parseAlarmUpload(QByteArrayView text)
{
    std::vector<AlarmRecord> records;
    for (const QByteArrayView record : splitListRecords(text)) {
        // Records beyond kAlarmSlots are ignored.
        if (int(records.size()) >= kAlarmSlots)
            break;
        const QList<QByteArrayView> fields = splitListFields(record);
        // A record with the wrong field count or a bad code is skipped without stopping the parse.
        if (fields.size() != 4 || !isListCode(fields[0]))
            continue;
        const auto kinds = parseListInt(fields[1]);
        if (!kinds || checkAlarmPriceText(fields[2]) != PriceText::Valid
            || checkAlarmPriceText(fields[3]) != PriceText::Valid)
            continue;
        AlarmRecord alarm;
        alarm.code = fields[0].toByteArray();
        // Kind bits outside kAlarmKindMask are dropped.
        alarm.kinds = *kinds & kAlarmKindMask;
        // "0" means no price, matching how alarmUploadText writes an empty one.
        alarm.upper = fields[2] == "0" ? QByteArray() : fields[2].toByteArray();
        alarm.lower = fields[3] == "0" ? QByteArray() : fields[3].toByteArray();
        records.push_back(alarm);
    }
    return records;
}

QString alarmKindCaptionIn(int32_t bit, bool traditional)
{
    struct Caption {
        int32_t bit;
        const char* traditional;
        const char* simplified;
    };
    static constexpr Caption captions[] = {
        {AlarmAtOrAbove, "高於或等於此價", "高于或等于此价"}, {AlarmAtOrBelow, "低於或等於此價", "低于或等于此价"},
        {AlarmBuy, "參考買進", "参考买进"},                   {AlarmSell, "參考賣出", "参考卖出"},
        {AlarmBottom, "可能底部", "可能底部"},                {AlarmTop, "可能頭部", "可能头部"},
        {AlarmOversold, "可能超跌", "可能超跌"},              {AlarmOverbought, "可能超漲", "可能超涨"},
    };
    // An unknown bit gives an empty string.
    for (const Caption& c : captions)
        if (c.bit == bit)
            return QString::fromUtf8(traditional ? c.traditional : c.simplified);
    return {};
}

QString alarmKindCaption(int32_t bit)
{
    return alarmKindCaptionIn(bit, currentTextMode() == TextMode::Big5);
}

double alarmPriceValue(const QByteArray& text)
{
    // Invalid or still-incomplete text counts as 0.
    if (checkAlarmPriceText(text) != PriceText::Valid)
        return 0;
    return text.toDouble();
}

} // namespace qdx
