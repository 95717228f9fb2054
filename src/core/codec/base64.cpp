#include "codec/base64.h"

#include <algorithm>

namespace qdx {
namespace {

QByteArrayView viewOf(std::span<const std::byte> data)
{
    return QByteArrayView(reinterpret_cast<const char*>(data.data()),
                          static_cast<qsizetype>(data.size()));
}

} // namespace

QByteArray CBase64Utils::EncodeOneLine(QByteArrayView data)
{
    // fromRawData wraps the caller's bytes without copying them.
    return QByteArray::fromRawData(data.data(), data.size()).toBase64();
}

QByteArray CBase64Utils::EncodeOneLine(std::span<const std::byte> data)
{
    return EncodeOneLine(viewOf(data));
}

QByteArray CBase64Utils::Encode(QByteArrayView data)
{
    const QByteArray text = EncodeOneLine(data);
    const qsizetype lines = text.size() / kLineLength;
    QByteArray out;
    out.reserve(text.size() + lines * 2);
    for (qsizetype at = 0; at < text.size(); at += kLineLength) {
        const qsizetype n = std::min(kLineLength, text.size() - at);
        out.append(text.constData() + at, n);
        if (n == kLineLength)
            out.append("\r\n", 2);
    }
    return out;
}

QByteArray CBase64Utils::Encode(std::span<const std::byte> data)
{
    return Encode(viewOf(data));
}

} // namespace qdx
