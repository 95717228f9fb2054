#include "core/text/code_page.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace qdx {

namespace {
const char* codecName(CodePage page) { return page == CodePage::Big5 ? "Big5" : "GB2312"; }
}

QString decodeCodePage(QByteArrayView bytes, CodePage page)
{
    QStringDecoder decoder(codecName(page));
    return decoder.decode(bytes);
}

QByteArray encodeCodePage(const QString& text, CodePage page)
{
    QStringEncoder whole(codecName(page));
    QByteArray out = whole.encode(text);
    if (!whole.hasError())
        return out;
    // Character by character, so one unmappable character becomes one '?'
    // instead of the converter's own two-byte substitute. A converter keeps
    // its error flag, so each character gets a fresh one.
    out.clear();
    for (qsizetype i = 0; i < text.size();) {
        const qsizetype length = (text.at(i).isHighSurrogate() && i + 1 < text.size()) ? 2 : 1;
        QStringEncoder encoder(codecName(page));
        QByteArray bytes = encoder.encode(QStringView(text).mid(i, length));
        out += encoder.hasError() ? QByteArray("?") : bytes;
        i += length;
    }
    return out;
}

QByteArray truncateOnCharBoundary(QByteArrayView bytes, qsizetype maxBytes)
{
    if (maxBytes <= 0)
        return {};
    if (bytes.size() <= maxBytes)
        return bytes.toByteArray();
    // Both code pages use a lead byte >= 0x81 followed by one trail byte.
    qsizetype i = 0;
    while (i < maxBytes) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        const qsizetype step = b >= 0x81 ? 2 : 1;
        if (i + step > maxBytes)
            break;
        i += step;
    }
    return bytes.first(i).toByteArray();
}

} // namespace qdx
