/*
 * Turns the payload of a pop-up reply into decoded texts. The reply type picks the pop-up kind,
 * and each piece is decoded with the region's code page. Any other reply type gives nothing.
 */
#include "core/link/popup_texts.h"

#include "core/link/protocol_numbers.h"
#include "core/text/code_page.h"

namespace qdx {

std::optional<PopupTexts> parsePopupTexts(uint8_t replyType, QByteArrayView payload,
                                          Region region, QByteArrayView decisionTag)
{
    const CodePage page = codePageFor(region);
    PopupTexts result;
    switch (replyTypeOfByte(replyType)) {
    case ReplyType::PopupStockMessage:
        // An empty tag would match every payload, so it counts as no tag and the 240 reply is
        // dropped.
        if (decisionTag.isEmpty() || !payload.startsWith(decisionTag))
            return std::nullopt;
        result.kind = PopupKind::StockMessage;
        result.texts.append(decodeCodePage(payload.sliced(decisionTag.size()), page));
        return result;
    case ReplyType::PopupLine:
        result.kind = PopupKind::PlainLine;
        result.texts.append(decodeCodePage(payload, page));
        return result;
    case ReplyType::AlarmTexts: {
        result.kind = PopupKind::Alarm;
        qsizetype start = 0;
        // Splits at ';' from left to right and skips empty pieces. For example, "a;;b;" gives "a"
        // and "b". The loop stops after kMaxPopupTexts texts even if bytes remain.
        while (start < payload.size() && result.texts.size() < kMaxPopupTexts) {
            qsizetype end = payload.indexOf(';', start);
            if (end < 0)
                end = payload.size();
            if (end > start)
                result.texts.append(decodeCodePage(payload.sliced(start, end - start), page));
            // After the last piece, end equals the size, so start moves past it and the loop ends.
            start = end + 1;
        }
        return result;
    }
    default:
        return std::nullopt;
    }
}

} // namespace qdx
