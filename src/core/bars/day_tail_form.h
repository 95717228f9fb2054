#pragma once
// The live tail of a day series (routing tag 6): "code;" then two binary
// bars that rewrite the latest trading day and the placeholder. Each bar is
// an i32 time, four i32 energies, ten f64 values, 8 bytes of state and, when
// the peer sends it, an i32 volume.
#include "core/bars/bar_form_result.h"
#include "core/bars/day_series.h"

#include <QByteArrayView>

namespace qdx {

// Bytes of one tail bar without and with the volume.
inline constexpr qsizetype kDayTailBar = 4 + 4 * 4 + 10 * 8 + 8;
inline constexpr qsizetype kDayTailBarWithVolume = kDayTailBar + 4;

BarFormResult applyDayTail(DaySeries& series, QByteArrayView payload, const SeriesContext& context);

} // namespace qdx
