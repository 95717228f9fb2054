#pragma once
// The profit figures of a day series: amount and rate (percent).
//
// Tagged variant (routing tag 10, first byte 20): "kind,rawCode,A<amount>,
// B<rate>", for the instrument of the series header. Message variant (the
// profit figures message): "code,amount,rate", the text before any ';'.
#include "core/bars/bar_form_result.h"
#include "core/bars/day_series.h"

#include <QByteArrayView>

namespace qdx {

inline constexpr unsigned char kDayProfitTagged = 20;

// `payload` as delivered, its first byte included. A payload for another
// instrument stores nothing but still asks for the redraw, the cursor and the
// cache write, as the day series was just completed by the server.
BarFormResult applyDayProfitTagged(DaySeries& series, QByteArrayView payload, const SeriesContext& context);

BarFormResult applyDayProfitMessage(DaySeries& series, QByteArrayView text, const SeriesContext& context);

} // namespace qdx
