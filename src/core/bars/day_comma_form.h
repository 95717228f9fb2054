#pragma once
// The comma form of older day bars (routing tag 10, first byte 1): a header
// "kind,rawCode,n;" and n bars, each an i32 time and 17 ','-separated
// fields ended by ';'. The bars go in front of the series.
#include "core/bars/bar_form_result.h"
#include "core/bars/day_series.h"

#include <QByteArrayView>

namespace qdx {

inline constexpr unsigned char kDayCommaOlder = 1;

// The number of fields of one bar; a bar with fewer is not stored.
inline constexpr int kDayCommaFields = 17;

// `payload` as delivered, its first byte included.
BarFormResult applyDayCommaForm(DaySeries& series, QByteArrayView payload, const SeriesContext& context);

} // namespace qdx
