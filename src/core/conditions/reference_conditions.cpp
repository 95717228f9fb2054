/*
 * Turns the reference-condition reply into at most 200 entries, each a condition text, a validity
 * flag and a decoded description.
 */
#include "core/conditions/reference_conditions.h"

#include "core/conditions/condition_text.h"
#include "core/text/code_page.h"
#include "core/text/list_text.h"

namespace qdx {

QList<SERCH_CONDITION_CONTENT> parseReferenceConditions(QByteArrayView payload, Region region)
{
    QList<SERCH_CONDITION_CONTENT> list;
    for (const QByteArrayView item : splitListRecords(payload)) {
        if (list.size() >= kMaxReferenceConditions)
            break;
        // The text runs to the first space and the rest is the description; with no space the
        // whole item is the condition and the description is empty.
        const qsizetype space = item.indexOf(' ');
        const QByteArrayView condition = space < 0 ? item : item.first(space);
        const QByteArrayView description = space < 0 ? QByteArrayView() : item.sliced(space + 1);
        if (condition.isEmpty() || condition.size() >= kConditionSlotBytes)
            continue;
        SERCH_CONDITION_CONTENT entry;
        entry.condition = condition.toByteArray();
        // A text that fails the grammar is still listed but marked invalid; empty texts and texts
        // too long for a slot were dropped above.
        entry.valid = parseCondition(condition).has_value();
        entry.description = decodeCodePage(truncateOnCharBoundary(description, kMaxReferenceDescriptionBytes),
                                           codePageFor(region));
        list.append(entry);
    }
    return list;
}

} // namespace qdx
