#pragma once
// Fixed text fields of the bar records: raw bytes, always NUL-terminated,
// zero after the text, so a record written to a cache file never carries
// stale bytes and a record read from one never runs a text past its field.
#include <QByteArrayView>
#include <array>
#include <cstring>

namespace qdx {

template <std::size_t N>
void setBarText(std::array<char, N>& field, QByteArrayView text)
{
    field.fill(0);
    const std::size_t length = std::min<std::size_t>(static_cast<std::size_t>(text.size()), N - 1);
    if (length > 0)
        std::memcpy(field.data(), text.data(), length);
}

template <std::size_t N>
QByteArrayView barText(const std::array<char, N>& field)
{
    const void* nul = std::memchr(field.data(), 0, N);
    return QByteArrayView(field.data(), nul ? static_cast<const char*>(nul) - field.data() : qsizetype(N));
}

} // namespace qdx
