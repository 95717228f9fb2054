#pragma once
// The one call a workspace window makes with a day-chart message: the data
// message's routing tag (and, for tag 10, the payload's first byte) or the
// message number select the form.
//
//   data message, tag 0          binary full load
//   data message, tag 6          live tail
//   data message, tag 10         first byte 1 comma form, 10/11/12 tagged form,
//                                20 profit figures, 100/101 letter form
//   profit figures message       profit figures, message variant
//   day energy message           energy list
#include "core/bars/bar_form_result.h"
#include "core/bars/day_series.h"
#include "core/link/window_message.h"

#include <QByteArrayView>

namespace qdx {

// `routingTag` is used only with WindowMessage::Data; anything not listed
// above is Ignored.
BarFormResult applyDayPayload(DaySeries& series, WindowMessage message, int routingTag,
                              QByteArrayView payload, const SeriesContext& context);

} // namespace qdx
