/*
 * Answers letter-typing queries for Han characters by binary search in the sorted generated table,
 * and maps typed Latin letters to the same bit positions and to Zhuyin initial groups.
 */
#include "core/text/reading_initials.h"

#include "core/text/reading_initials_table.h"

#include <algorithm>

namespace qdx {

uint32_t readingInitials(char16_t ch)
{
    const ReadingInitialsEntry* begin = kReadingInitials;
    const ReadingInitialsEntry* end = kReadingInitials + kReadingInitialsCount;
    const auto* found = std::lower_bound(begin, end, ch, [](const ReadingInitialsEntry& entry, char16_t value) {
        return entry.codePoint < value;
    });
    return found != end && found->codePoint == ch ? found->letters : 0;
}

uint32_t typedLetterBit(QChar letter)
{
    char16_t c = letter.toUpper().unicode();
    if (c < u'A' || c > u'Z')
        return 0;
    // 'i' becomes 'Y' and gives bit 24, which matches the table's folding; 'z' gives bit 25.
    if (c == u'I' || c == u'U' || c == u'V')
        c = u'Y';
    return uint32_t{1} << (c - u'A');
}

QString zhuyinInitials(QChar letter)
{
    static const char16_t* const groups[26] = {
        u"ㄚㄞㄠㄢㄤ", u"ㄅ", u"ㄔㄘ", u"ㄉ", u"ㄜㄝㄟㄣㄥㄦ", u"ㄈ", u"ㄍ", u"ㄏ", u"ㄧㄩ",
        u"ㄐ", u"ㄎ", u"ㄌ", u"ㄇ", u"ㄋ", u"ㄛㄡ", u"ㄆ", u"ㄑ", u"ㄖ", u"ㄕㄙ",
        u"ㄊ", u"ㄧㄩ", u"ㄧㄩ", u"ㄨ", u"ㄒ", u"ㄧㄩ", u"ㄓㄗ",
    };
    const char16_t c = letter.toUpper().unicode();
    if (c < u'A' || c > u'Z')
        return {};
    // 'I', 'U', 'V' and 'Y' carry the same group, mirroring the folding in typedLetterBit.
    return QString::fromUtf16(groups[c - u'A']);
}

} // namespace qdx
