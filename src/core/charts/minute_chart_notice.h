#pragma once
// The manual-order notice of a minute chart: when the latest real bar (the
// one before the forecast bar) has only just begun (its high equals its
// low) right after a bar on which an opening signal was marked, the user is
// told once that a signal for a manual order has come. The notice is raised
// once per bar: the bar remembers it was sent until its high and low part,
// which re-arms it.
//
// Checked at every drawing, after the marks were rebuilt (noticeArmed is
// only set on a visible bar with the arrows switch on, so the notice needs
// both too).
#include "core/bars/k_min_bar.h"
#include "core/config/region.h"

#include <QString>
#include <optional>
#include <span>

namespace qdx {

// The notice text for a bar label: "<label> 注意！手動下單有信息發出。"
// (Simplified in the China region).
QString manualOrderNoticeText(QByteArrayView timeText, Region region);

// Runs the check on the bar count-2 and updates its noticeSent. Returns the
// text when the notice is due now.
std::optional<QString> checkManualOrderNotice(std::span<K_MIN_BAR> bars, Region region);

} // namespace qdx
