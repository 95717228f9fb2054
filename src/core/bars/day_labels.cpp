/*
 * Builds the date labels of day bars into their fixed text fields. Texts in each region's code
 * page are encoded once and kept in function-local statics. writeDayLabel picks them by region,
 * turns the bar time into a UTC civil date with std::chrono, and feeds digits and texts through
 * LabelWriter, which never writes the field's last byte. The two style helpers fix the form and
 * separator, and settles decides the settlement suffix for Taiwan futures series.
 */
#include "core/bars/day_labels.h"

#include "core/bars/bar_text.h"
#include "core/text/code_page.h"

#include <QString>
#include <chrono>

namespace qdx {

namespace {

// The last second of day 0, so every time up to 86399 falls on the placeholder.
constexpr int32_t kLastPlaceholderTime = 86399;

// The texts of one code page, encoded once for the whole process.
struct LabelTexts {
    QByteArray today;        // "今日"
    QByteArray tomorrow;     // "明日 "
    QByteArray settlement;   // "結算"
    QByteArray weekdays[7];  // Sunday first
};

LabelTexts buildTexts(CodePage page)
{
    LabelTexts texts;
    const bool big5 = page == CodePage::Big5;
    texts.today = encodeCodePage(QStringLiteral("今日"), page);
    texts.tomorrow = encodeCodePage(QStringLiteral("明日 "), page);
    // Big5 takes the traditional characters, GB2312 the simplified ones.
    texts.settlement = encodeCodePage(big5 ? QStringLiteral("結算") : QStringLiteral("结算"), page);
    // Sunday first, to match weekday::c_encoding(), where 0 is Sunday.
    static const char16_t names[] = u"日一二三四五六";
    for (int i = 0; i < 7; ++i)
        texts.weekdays[i] = encodeCodePage(QString(QChar(names[i])), page);
    return texts;
}

const LabelTexts& textsFor(Region region)
{
    // Function-local statics are built on first use, once, and C++ makes that initialisation
    // thread-safe.
    static const LabelTexts big5 = buildTexts(CodePage::Big5);
    static const LabelTexts gb = buildTexts(CodePage::Gb2312);
    return region == Region::Taiwan ? big5 : gb;
}

// Appends into a fixed label; the last byte always stays NUL.
class LabelWriter {
public:
    explicit LabelWriter(std::array<char, K_DAY_BAR::kDateTextSize>& out) : out_(out) { out_.fill(0); }

    void put(char c)
    {
        // Bytes that do not fit are dropped silently, so a long text truncates instead of
        // overrunning the field.
        if (length_ + 1 < out_.size())
            out_[length_++] = c;
    }
    void put(const QByteArray& text)
    {
        for (char c : text)
            put(c);
    }
    // Digits are gathered lowest first, then zero-padded and written highest first: 3 with width 2
    // gives "03", and 2008 with width 4 gives "2008".
    void number(unsigned value, int width)
    {
        char digits[10];
        int n = 0;
        do {
            digits[n++] = static_cast<char>('0' + value % 10);
            value /= 10;
        } while (value > 0 && n < 10);
        for (int pad = n; pad < width; ++pad)
            put('0');
        while (n > 0)
            put(digits[--n]);
    }

private:
    std::array<char, K_DAY_BAR::kDateTextSize>& out_;
    std::size_t length_ = 0;
};

struct UtcDate {
    int year;
    unsigned month;
    unsigned day;
    unsigned weekday;   // 0 = Sunday
};

UtcDate utcDate(int32_t time)
{
    using namespace std::chrono;
    // sys_days counts days since 1970-01-01, the same unit utcDayOf returns.
    const sys_days days{std::chrono::days{utcDayOf(time)}};
    const year_month_day ymd{days};
    return {int(ymd.year()), unsigned(ymd.month()), unsigned(ymd.day()), weekday{days}.c_encoding()};
}

bool settles(const UtcDate& date, bool bondFutures)
{
    // In c_encoding, 3 is Wednesday. A seven-day window holds exactly one Wednesday, so a month
    // has at most one settlement day.
    if (date.weekday != 3)
        return false;
    if (bondFutures)
        return date.month % 3 == 0 && date.day >= 8 && date.day <= 14;
    return date.day >= 15 && date.day <= 21;
}

} // namespace

DayLabelStyle separatorLabelStyle(const SeriesContext& context)
{
    DayLabelStyle style;
    style.region = context.region;
    style.form = DayLabelForm::separator;
    style.separator = context.dateSeparator;
    return style;
}

DayLabelStyle slashLabelStyle(Region region, const CodeFlags& flags)
{
    DayLabelStyle style;
    style.region = region;
    style.form = DayLabelForm::slash;
    style.separator = '/';
    // Flags are only ever set in the Taiwan region.
    style.futures = region == Region::Taiwan && flags.futures;
    style.bondFutures = region == Region::Taiwan && flags.bondFutures;
    return style;
}

int64_t utcDayOf(int32_t time)
{
    // Floor division, so times before 1970 fall on the day they belong to.
    const int64_t t = time;
    // Examples: -1 gives day -1, -86400 gives -1, and -86401 gives -2; plain division would put -1
    // on day 0.
    return t >= 0 ? t / 86400 : -((-t + 86399) / 86400);
}

void writeDayLabel(std::array<char, K_DAY_BAR::kDateTextSize>& out, int32_t time,
                   const DayLabelStyle& style)
{
    const LabelTexts& texts = textsFor(style.region);
    // The slash form ignores the style's separator field and always uses '/'.
    const char separator = style.form == DayLabelForm::slash ? '/' : style.separator;
    LabelWriter label(out);
    // The placeholder label has no date or weekday and never carries the settlement suffix.
    if (time <= kLastPlaceholderTime) {
        label.put(texts.today);
        label.put(separator);
        label.put(texts.tomorrow);
        return;
    }
    const UtcDate date = utcDate(time);
    label.number(static_cast<unsigned>(date.year), 4);
    label.put(separator);
    label.number(date.month, 2);
    label.put(separator);
    label.number(date.day, 2);
    label.put('(');
    label.put(texts.weekdays[date.weekday]);
    label.put(')');
    // Only the slash form, with a futures flag set, gets the suffix; the style helper sets those
    // flags only in the Taiwan region.
    if (style.form == DayLabelForm::slash && (style.futures || style.bondFutures)
        && settles(date, style.bondFutures))
        label.put(texts.settlement);
}

QByteArray dayLabel(int32_t time, const DayLabelStyle& style)
{
    // Left uninitialised because LabelWriter zero-fills the array before writing.
    std::array<char, K_DAY_BAR::kDateTextSize> text;
    writeDayLabel(text, time, style);
    return barText(text).toByteArray();
}

bool isSettlementDay(int32_t time, bool bondFutures)
{
    // Placeholder times never count as settlement days, matching the label.
    return time > kLastPlaceholderTime && settles(utcDate(time), bondFutures);
}

} // namespace qdx
