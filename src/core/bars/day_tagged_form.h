#pragma once
// The tagged form of day bars (routing tag 10, first byte 10 = full load,
// 11 = older bars, 12 = latest bars): a header "kind,rawCode,decimals,n;"
// and n bars, each an i32 time and a ';'-ended list of tagged items. The
// only form that carries the direction line.
#include "core/bars/bar_form_result.h"
#include "core/bars/day_series.h"

#include <QByteArrayView>

namespace qdx {

inline constexpr unsigned char kDayTaggedFull = 10;
inline constexpr unsigned char kDayTaggedOlder = 11;
inline constexpr unsigned char kDayTaggedLatest = 12;

// `payload` as delivered, its first byte included.
BarFormResult applyDayTaggedForm(DaySeries& series, QByteArrayView payload, const SeriesContext& context);

// Older bars went in front of the series: the first visible bar moves with
// them; a view that began at bar 0 opens on the last five of them and the
// chart redraws. Shared with the comma form.
void afterOlderBars(DaySeries& series, int prepended, int firstVisibleBefore, BarFormResult& result);

} // namespace qdx
