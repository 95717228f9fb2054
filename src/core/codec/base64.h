#pragma once
// Base64 with the standard alphabet and "=" padding.
#include <QByteArray>
#include <cstddef>
#include <span>

namespace qdx {

class CBase64Utils {
public:
    // Breaks the text into lines: CR LF follows every 76th character, also
    // when nothing follows it.
    static QByteArray Encode(std::span<const std::byte> data);
    static QByteArray Encode(const QByteArray& data);

    // One line, no CR LF: the form an HTTP header value needs (a CR LF inside
    // a "Proxy-Authorization: Basic" value would end the header early).
    static QByteArray EncodeOneLine(std::span<const std::byte> data);
    static QByteArray EncodeOneLine(const QByteArray& data);

    static constexpr qsizetype kLineLength = 76;
};

} // namespace qdx
