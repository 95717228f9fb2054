/*
 * Encodes bytes as Base64, either on one line through QByteArray::toBase64 or broken into
 * 76-character lines by breakLines.
 */
#include "core/codec/base64.h"

#include <algorithm>

namespace qdx {

QByteArray CBase64Utils::EncodeOneLine(const QByteArray& data)
{
    return data.toBase64();
}

QByteArray CBase64Utils::EncodeOneLine(std::span<const std::byte> data)
{
    // fromRawData wraps the caller's bytes without copying them.
    return QByteArray::fromRawData(reinterpret_cast<const char*>(data.data()),
                                   static_cast<qsizetype>(data.size()))
        .toBase64();
}

namespace {

QByteArray breakLines(const QByteArray& text)
{
    constexpr qsizetype kLineLength = CBase64Utils::kLineLength;
    const qsizetype lines = text.size() / kLineLength;
    QByteArray out;
    // Two extra bytes are reserved per full line.
    out.reserve(text.size() + lines * 2);
    for (qsizetype at = 0; at < text.size(); at += kLineLength) {
        const qsizetype n = std::min(kLineLength, text.size() - at);
        out.append(text.constData() + at, n);
        // CR LF follows only full lines: 152 characters end with a CR LF, 100 give 76, CR LF and
        // 24 with none, and empty input stays empty.
        if (n == kLineLength)
            out.append("\r\n", 2);
    }
    return out;
}

} // namespace

QByteArray CBase64Utils::Encode(const QByteArray& data) { return breakLines(EncodeOneLine(data)); }
QByteArray CBase64Utils::Encode(std::span<const std::byte> data) { return breakLines(EncodeOneLine(data)); }

} // namespace qdx
