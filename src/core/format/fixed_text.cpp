#include "core/format/fixed_text.h"

#include <algorithm>
#include <array>
#include <charconv>

namespace qdx {

QString fixedText(double value, int decimals)
{
    // 309 integer digits of the largest double, sign, point and decimals.
    std::array<char, 340> text{};
    const auto [end, error] = std::to_chars(text.data(), text.data() + text.size(), value,
                                            std::chars_format::fixed, std::clamp(decimals, 0, 20));
    if (error != std::errc())
        return QString();
    return QString::fromLatin1(text.data(), end - text.data());
}

} // namespace qdx
