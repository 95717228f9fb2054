#include "core/link/login_answer.h"

#include "core/text/code_page.h"

namespace qdx {

LoginAnswer parseLoginAnswer(QByteArrayView expandedPayload, Region region)
{
    const CodePage page = codePageFor(region);
    QByteArrayView status = expandedPayload;
    LoginAnswer answer;
    const qsizetype separator = expandedPayload.indexOf(';');
    if (separator >= 0) {
        status = expandedPayload.first(separator);
        answer.watchListSection = expandedPayload.sliced(separator + 1).toByteArray();
    }
    answer.statusMessage = decodeCodePage(status, page);

    // "使用中" is the same three characters in both scripts.
    const QByteArray inUse = encodeCodePage(QString::fromUtf8("使用中"), page);
    answer.accepted = status.startsWith(inUse);
    // Searched in the decoded text so that a match cannot straddle two
    // double-byte characters.
    const char* afterHours = region == Region::Taiwan ? "盤後" : "盘后";
    answer.afterHours = answer.statusMessage.contains(QString::fromUtf8(afterHours));
    return answer;
}

} // namespace qdx
