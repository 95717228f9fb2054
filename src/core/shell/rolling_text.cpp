#include "core/shell/rolling_text.h"

namespace qdx {

namespace {

constexpr quint32 kColourMask = 0xFFFFFF;

int hexValue(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    return -1;
}

// The colour of a tag's digits. Digits beyond six keep only the low 24 bits,
// so a long tag cannot overflow; anything that is not a hex digit makes the
// tag black, like a tag without digits.
quint32 tagColour(QStringView digits)
{
    quint32 value = 0;
    for (QChar c : digits) {
        const int v = hexValue(c);
        if (v < 0)
            return 0;
        value = ((value << 4) | quint32(v)) & kColourMask;
    }
    return value;
}

} // namespace

RollingText::RollingText(const QString& source)
{
    RollingRun current;
    auto flush = [&] {
        if (!current.text.isEmpty())
            runs_.append(current);
        current.text.clear();
    };

    qsizetype pos = 0;
    const qsizetype n = source.size();
    while (pos < n) {
        const qsizetype open = source.indexOf(QLatin1String("</"), pos);
        const qsizetype close = open < 0 ? -1 : source.indexOf(QLatin1String("/>"), open + 2);
        if (close < 0) {
            // No markup left, or a "</" that is never closed: plain text.
            current.text += QStringView(source).mid(pos);
            break;
        }
        current.text += QStringView(source).mid(pos, open - pos);
        const bool colourTag =
            open + 2 < n && source.at(open + 2).toUpper() == QLatin1Char('C');
        if (colourTag) {
            flush();
            current.bgr = tagColour(QStringView(source).mid(open + 3, close - open - 3));
        }
        pos = close + 2;
    }
    flush();
}

QString RollingText::plainText() const
{
    QString text;
    for (const RollingRun& run : runs_)
        text += run.text;
    return text;
}

QList<QList<RollingRun>> RollingText::lines() const
{
    QList<QList<RollingRun>> result;
    QList<RollingRun> line;
    for (const RollingRun& run : runs_) {
        line.append(run);
        if (run.text.contains(QLatin1String("  "))) {
            result.append(line);
            line.clear();
        }
    }
    if (!line.isEmpty())
        result.append(line);
    return result;
}

int rollingRepeatCount(int textWidth, int areaWidth)
{
    if (textWidth <= 0)
        return 0;
    if (areaWidth <= textWidth)
        return 1;
    return int((qint64(areaWidth) + textWidth - 1) / textWidth);
}

} // namespace qdx
