// Colour markup of rolling messages: where runs begin and end, which colour a
// tag gives, and what is measured.
#include "core/shell/rolling_text.h"

#include <gtest/gtest.h>

using namespace qdx;

namespace {
struct RunCase {
    const char* source;
    QList<RollingRun> runs;
};

bool sameRuns(const QList<RollingRun>& a, const QList<RollingRun>& b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i)
        if (a[i].text != b[i].text || a[i].bgr != b[i].bgr)
            return false;
    return true;
}

QString describe(const QList<RollingRun>& runs)
{
    QString s;
    for (const RollingRun& run : runs)
        s += QStringLiteral("[%1|%2]").arg(run.text).arg(run.bgr, 6, 16, QLatin1Char('0'));
    return s;
}
} // namespace

TEST(RollingText, SplitsRunsAtColourTags)
{
    const RunCase cases[] = {
        {"</C0000FF/>word", {{"word", 0x0000FF}}},
        {"word", {{"word", 0}}},
        {"plain </CFF0000/>blue</c00FF00/>green", {{"plain ", 0}, {"blue", 0xFF0000}, {"green", 0x00FF00}}},
        // Lower-case "</c" is a tag too; the digits may be in either case.
        {"</c00ff00/>green", {{"green", 0x00FF00}}},
        // A tag without digits, or with something other than hex digits, is black.
        {"</C0000FF/>red</C/>black", {{"red", 0x0000FF}, {"black", 0}}},
        {"</CZZ/>black", {{"black", 0}}},
        // More than six digits keep the low 24 bits.
        {"</C1230000FF/>red", {{"red", 0x0000FF}}},
        {"</CFFFFFFFFFFFFFFFFFFFF0000FF/>red", {{"red", 0x0000FF}}},
        {"</C12/>short", {{"short", 0x000012}}},
        // Two tags in a row: the later one colours the text.
        {"</C0000FF/></C00FF00/>green", {{"green", 0x00FF00}}},
        // Markup other than a colour tag is dropped and does not split the run.
        {"</C0000FF/>re</B/>d", {{"red", 0x0000FF}}},
        // An unterminated tag is plain text in the run it appears in.
        {"</C0000FF/>red</C00FF", {{"red</C00FF", 0x0000FF}}},
        {"a </ b", {{"a </ b", 0}}},
        // "</" and "/>" do not overlap.
        {"x</>y", {{"x</>y", 0}}},
        {"", {}},
        {"</C0000FF/>", {}},
        {"</C0000FF/></C00FF00/>", {}},
    };
    for (const RunCase& c : cases) {
        SCOPED_TRACE(c.source);
        const RollingText text(QString::fromUtf8(c.source));
        EXPECT_TRUE(sameRuns(text.runs(), c.runs)) << describe(text.runs()).toStdString();
        EXPECT_EQ(text.isEmpty(), c.runs.isEmpty());
    }
}

TEST(RollingText, PlainTextDropsEverythingBetweenMarkupDelimiters)
{
    const struct {
        const char* source;
        const char* plain;
    } cases[] = {
        {"</C0000FF/>漲 </C00FF00/>跌", "漲 跌"},
        {"a</anything at all/>b", "ab"},
        // The span runs to the next "/>", even across what looks like a tag.
        {"a</x b</C0000FF/>red", "ared"},
        {"open </C0000FF", "open </C0000FF"},
        {"</C/>", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.source);
        EXPECT_EQ(RollingText(QString::fromUtf8(c.source)).plainText(), QString::fromUtf8(c.plain));
    }
}

TEST(RollingText, LinesEndAfterTheFirstRunWithTwoSpaces)
{
    const RollingText text(QStringLiteral(
        "</C0000FF/>first  </C00FF00/>second</C000000/> part  </CFF0000/>third"));
    const QList<QList<RollingRun>> lines = text.lines();
    ASSERT_EQ(lines.size(), 3);
    EXPECT_TRUE(sameRuns(lines[0], {{"first  ", 0x0000FF}}));
    EXPECT_TRUE(sameRuns(lines[1], {{"second", 0x00FF00}, {" part  ", 0}}));
    EXPECT_TRUE(sameRuns(lines[2], {{"third", 0xFF0000}}));

    EXPECT_EQ(RollingText(QStringLiteral("one line only")).lines().size(), 1);
    EXPECT_TRUE(RollingText().lines().isEmpty());
}

TEST(RollingText, ShortTextIsRepeatedUntilItFillsTheArea)
{
    EXPECT_EQ(rollingRepeatCount(40, 100), 3);
    EXPECT_EQ(rollingRepeatCount(50, 100), 2);
    EXPECT_EQ(rollingRepeatCount(100, 100), 1);
    EXPECT_EQ(rollingRepeatCount(300, 100), 1);
    EXPECT_EQ(rollingRepeatCount(1, 100000), 100000);
    // A text without width would be repeated for ever: it draws nothing.
    EXPECT_EQ(rollingRepeatCount(0, 100), 0);
    EXPECT_EQ(rollingRepeatCount(-5, 100), 0);
}
