/*
 * Sends a day-chart message to the form that parses it. The message number is checked first, and
 * only the plain data message goes on to the routing tag. Tag 10 needs one more step, the
 * payload's first byte, so an empty payload there is ignored. Each path that matches nothing
 * returns a default BarFormResult without touching the series.
 */
#include "core/bars/day_payload.h"

#include "core/bars/day_binary_form.h"
#include "core/bars/day_comma_form.h"
#include "core/bars/day_energy_form.h"
#include "core/bars/day_letter_form.h"
#include "core/bars/day_profit_form.h"
#include "core/bars/day_tagged_form.h"
#include "core/bars/day_tail_form.h"
#include "core/link/reply_route.h"

namespace qdx {

BarFormResult applyDayPayload(DaySeries& series, WindowMessage message, int routingTag,
                              QByteArrayView payload, const SeriesContext& context)
{
    // The profit and energy messages are handled whatever routingTag holds.
    switch (message) {
    case WindowMessage::DataProfit:
        return applyDayProfitMessage(series, payload, context);
    case WindowMessage::DataDayEnergy:
        return applyDayEnergyList(series, payload, context);
    case WindowMessage::Data:
        break;
    default:
        return {};
    }
    switch (routingTag) {
    case int(RoutingTag::DayChart):
        return applyDayBinaryForm(series, payload, context);
    case int(RoutingTag::DayTail):
        return applyDayTail(series, payload, context);
    case int(RoutingTag::DayUpdates):
        break;
    default:
        return {};
    }
    if (payload.isEmpty())
        return {};
    // The cast to unsigned char makes first bytes above 127 compare correctly with the unsigned
    // form constants.
    switch (static_cast<unsigned char>(payload[0])) {
    case kDayCommaOlder:
        return applyDayCommaForm(series, payload, context);
    case kDayTaggedFull:
    case kDayTaggedOlder:
    case kDayTaggedLatest:
        return applyDayTaggedForm(series, payload, context);
    case kDayProfitTagged:
        return applyDayProfitTagged(series, payload, context);
    case kDayLetterFull:
    case kDayLetterUpdate:
        return applyDayLetterForm(series, payload, context);
    default:
        return {};
    }
}

} // namespace qdx
