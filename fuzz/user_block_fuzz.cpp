// Arbitrary bytes as what the server sends for the condition search and the
// alarms: the user block (reply 28), the reference conditions (reply 252),
// a condition text (rendered and parsed) and an alarm upload text. A block
// is taken only at full length and serialises back to the same size; no
// condition that fails the grammar ever makes a request; rendered text never
// carries a byte below a space.
#include "core/conditions/condition_builder.h"
#include "core/conditions/condition_text.h"
#include "core/conditions/reference_conditions.h"
#include "core/conditions/user_block_requests.h"
#include "core/usersetup/alarm_list.h"
#include "core/usersetup/user_block.h"

#include "fuzz_check.h"

#include <cstdint>

using qdx::fuzz::check;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArrayView bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));

    const auto block = qdx::parseUserBlock(bytes);
    check(block.has_value() == (bytes.size() >= qdx::kUserBlockBytes));
    if (block) {
        check(qdx::serializeUserBlock(*block).size() == qdx::kUserBlockBytes);
        for (const QByteArray& slot : block->slots) {
            check(slot.size() < qdx::kSlotBytes);
            qdx::ConditionBuilder builder;
            builder.load(slot);
            builder.back();
            check(builder.groups() >= 0);
        }
    }

    for (const auto& reference : qdx::parseReferenceConditions(bytes, qdx::Region::Taiwan)) {
        check(reference.valid == qdx::parseCondition(reference.condition).has_value());
        check(!reference.condition.contains(';'));
    }

    const QByteArrayView text = bytes.first(std::min<qsizetype>(bytes.size(), 300));
    const QString shown = qdx::renderCondition(text);
    for (const QChar c : shown)
        check(c.unicode() >= 0x20);
    const auto request = qdx::conditionSearchRequest(0, text);
    if (request) {
        check(qdx::parseCondition(text).has_value());
        check(!text.contains(';'));
    }

    for (const qdx::AlarmRecord& alarm : qdx::parseAlarmUpload(bytes)) {
        check(!alarm.code.isEmpty() && alarm.code.size() <= 15);
        check(alarm.upper.size() <= qdx::kMaxAlarmPriceChars && alarm.lower.size() <= qdx::kMaxAlarmPriceChars);
        check((alarm.kinds & ~qdx::kAlarmKindMask) == 0);
    }
    return 0;
}
