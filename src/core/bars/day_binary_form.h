#pragma once
// The binary full load of day bars (routing tag 0): "code;decimals;", u16 n,
// then n bars: i32 time, f64 open, high, low, close, i32 volume and four
// ';'-ended texts (reference price, decision, navigation, state).
#include "core/bars/bar_form_result.h"
#include "core/bars/day_series.h"

#include <QByteArrayView>

namespace qdx {

BarFormResult applyDayBinaryForm(DaySeries& series, QByteArrayView payload, const SeriesContext& context);

} // namespace qdx
