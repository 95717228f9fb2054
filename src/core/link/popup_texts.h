#pragma once
// Texts the server sends for the message pop-up: a stock message marked with
// the decision tag (reply type 240), a plain line (241) and alarm texts (29).
#include "core/config/app_config.h"

#include <QByteArrayView>
#include <QStringList>
#include <cstdint>
#include <optional>

namespace qdx {

// At most this many alarm texts are taken from one payload.
inline constexpr qsizetype kMaxPopupTexts = 100;

enum class PopupKind { StockMessage, PlainLine, Alarm };

struct PopupTexts {
    PopupKind kind = PopupKind::PlainLine;
    QStringList texts;   // decoded from the region's code page
};

// Nothing for other reply types and for a 240 payload without the decision
// tag. Alarm payloads yield their non-empty ';'-separated texts (possibly
// none: the alarm still sounds).
std::optional<PopupTexts> parsePopupTexts(uint8_t replyType, QByteArrayView payload,
                                          Region region, QByteArrayView decisionTag);

} // namespace qdx
