#pragma once
// The day energy list (the day energy message): "code;" then one ';'-ended
// item per bar from bar 0, each "retail,midHolder,largeHolder,mainForce,
// invEnergy,invAverage,invTrend,mainRatio". A short item leaves the fields
// it does not carry as they were.
#include "core/bars/bar_form_result.h"
#include "core/bars/day_series.h"

#include <QByteArrayView>

namespace qdx {

BarFormResult applyDayEnergyList(DaySeries& series, QByteArrayView text, const SeriesContext& context);

} // namespace qdx
