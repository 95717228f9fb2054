#pragma once
// The three payload forms that fill and update a minute series, and the
// routing that picks one for a reply or a workspace message:
//   full load   (reply types 16/17, routing tags 1/2): header, u16 n, n bars;
//   live tail   (reply types 106/107, routing tags 7/8): the last 2 or 3 bars;
//   signal list (reply types 18/19, messages 1030/1031): texts and inventory
//               values of bars 0, 1, 2, ...
// Each form is a pure function of the series, the payload bytes and the
// context. A payload that is malformed (a header token missing, a count or a
// number that cannot be read, a non-finite value) leaves the series exactly
// as it was; one for another instrument or period is ignored. The full load
// names the instrument the window shows; the tail and the signal list only
// update a series already loaded, so they must name the series' own
// instrument.
#include "core/bars/bar_form_result.h"
#include "core/bars/minute_series.h"
#include "core/config/app_config.h"
#include "core/link/reply_route.h"
#include "core/link/window_message.h"

#include <QByteArray>
#include <QByteArrayView>
#include <cstdint>
#include <optional>

namespace qdx {

enum class MinuteForm { Full, LiveTail, SignalList };

// Full load: code, period and decimals each ended by ';', u16 n, then per bar
// i32 time, f64 open/high/low/close, eight i32 energies and inventories and
// four ';'-ended fields (value text, decision, navigation, state). Replaces
// the series with n bars (header from the stock table, the last 61 bars in
// view); a payload that ends early keeps the bars before the end.
BarFormResult applyMinuteFull(MinuteSeries& series, QByteArrayView payload, const SeriesContext& context);

// Live tail: code (the series' own, exactly) and period each ended by ';',
// then 2 binary bars when the whole payload is shorter than
// kMinuteTailThreeBarsFrom bytes, else 3 (a payload too short for them is
// malformed). The current minute goes to bar
// count-2, and a later minute first moves the series down by one; with 3
// bars the first is the minute just closed. The last bar, the forecast,
// takes the last values but keeps its label. Needs more than two bars.
inline constexpr qsizetype kMinuteTailBarSize = 172;
inline constexpr qsizetype kMinuteTailThreeBarsFrom = 501;
BarFormResult applyMinuteTail(MinuteSeries& series, QByteArrayView payload, const SeriesContext& context);

// Signal list: code (the series' own, in any letter case) and period each
// ended by ';', u16 n (the payload is ignored when n exceeds the bar count),
// then one ';'-ended
// text of comma fields in groups of four: the signal text of bar k and its
// three inventory values (set only when all three are there). Groups past
// the last bar are dropped.
BarFormResult applyMinuteSignals(MinuteSeries& series, QByteArrayView payload,
                                    const SeriesContext& context);

// Which form a reply type carries, and which form a workspace message for a
// minute chart carries (data message with its routing tag, or the signal
// list messages). Nothing for anything a minute chart does not take.
std::optional<MinuteForm> minuteFormForReply(uint8_t replyType);
std::optional<MinuteForm> minuteFormForMessage(WindowMessage message, std::optional<RoutingTag> tag);

BarFormResult applyMinuteForm(MinuteForm form, MinuteSeries& series, QByteArrayView payload,
                                 const SeriesContext& context);

// The label of a minute bar: "YYYY<sep>MM<sep>DD hh:mm" (UTC) for times after
// the first day, the forecast label for -1, empty otherwise. Raw bytes in the
// region's code page.
QByteArray minuteTimeLabel(int32_t time, char separator, Region region);
inline constexpr int32_t kForecastTime = -1;

// Spot contracts (kind 5) show large holders as part of the main force:
// both large-holder values are added to the main force's and cleared.
void foldLargeHoldersIntoMainForce(K_MIN_BAR& bar);

} // namespace qdx
