#pragma once
// The letter form of day bars (routing tag 10, first byte 100 = full load,
// 101 = update): a header "kind,rawCode,decimals,total,first,n;" and n bars,
// each an i32 time and a ';'-ended list of letter items whose prices are
// offsets from the bar's close.
#include "core/bars/bar_form_result.h"
#include "core/bars/day_series.h"

#include <QByteArrayView>

namespace qdx {

inline constexpr unsigned char kDayLetterFull = 100;
inline constexpr unsigned char kDayLetterUpdate = 101;

// `payload` as delivered, its first byte included.
BarFormResult applyDayLetterForm(DaySeries& series, QByteArrayView payload, const SeriesContext& context);

} // namespace qdx
