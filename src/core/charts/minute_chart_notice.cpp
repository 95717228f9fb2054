/*
 * Builds the manual-order notice and decides when it is due. checkManualOrderNotice looks at the
 * bar count - 2. It clears that bar's sent flag while its high and low differ. It returns text
 * once when that bar is still flat, the bar before it is armed and nothing was sent yet.
 * manualOrderNoticeText joins a printable time label to the region's message.
 */
#include "core/charts/minute_chart_notice.h"

#include <cstring>

namespace qdx {

QString manualOrderNoticeText(QByteArrayView timeText, Region region)
{
    // Labels are ASCII digits and separators; anything else is not shown.
    QString label;
    for (const char c : timeText) {
        if (c == 0)
            break;
        // Bytes outside printable ASCII show as '?'; the first NUL ends the label.
        label += (c >= 0x20 && c < 0x7F) ? QChar::fromLatin1(c) : QChar(u'?');
    }
    const char* tail = region == Region::Taiwan ? " 注意！手動下單有信息發出。" : " 注意！手动下单有信息发出。";
    return label + QString::fromUtf8(tail);
}

std::optional<QString> checkManualOrderNotice(std::span<K_MIN_BAR> bars, Region region)
{
    const int i = static_cast<int>(bars.size()) - 2;
    // At least three bars are needed so that the bar at i - 1 exists and bar 0 is not the one
    // checked.
    if (i <= 0)
        return std::nullopt;
    K_MIN_BAR& bar = bars[static_cast<size_t>(i)];
    if (bar.high != bar.low) {
        bar.noticeSent = 0;
        return std::nullopt;
    }
    if (bars[static_cast<size_t>(i - 1)].noticeArmed != 1 || bar.noticeSent != 0)
        return std::nullopt;
    // Set before returning, so later drawings in the same flat bar return nothing.
    bar.noticeSent = 1;
    const auto length = static_cast<qsizetype>(strnlen(bar.timeText.data(), bar.timeText.size()));
    return manualOrderNoticeText(QByteArrayView(bar.timeText.data(), length), region);
}

} // namespace qdx
