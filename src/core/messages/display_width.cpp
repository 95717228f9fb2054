#include "core/messages/display_width.h"

namespace qdx {

int displayWidth(char32_t c)
{
    // East Asian wide and full-width ranges: Hangul Jamo, CJK radicals to
    // Yi, Hangul syllables, CJK compatibility, vertical and small forms,
    // full-width forms and signs, and the CJK extension planes.
    const bool wide = (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0xA4CF && c != 0x303F)
                      || (c >= 0xAC00 && c <= 0xD7A3) || (c >= 0xF900 && c <= 0xFAFF)
                      || (c >= 0xFE10 && c <= 0xFE19) || (c >= 0xFE30 && c <= 0xFE6F)
                      || (c >= 0xFF00 && c <= 0xFF60) || (c >= 0xFFE0 && c <= 0xFFE6)
                      || (c >= 0x20000 && c <= 0x3FFFD);
    return wide ? 2 : 1;
}

int displayWidth(QStringView text)
{
    int width = 0;
    for (const char32_t c : text.toUcs4())
        width += displayWidth(c);
    return width;
}

} // namespace qdx
