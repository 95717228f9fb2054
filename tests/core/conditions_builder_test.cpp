// Composing, checking and showing stock-selection conditions.
#include "core/conditions/condition_builder.h"
#include "core/conditions/condition_items.h"
#include "core/conditions/condition_text.h"
#include "core/conditions/reference_conditions.h"
#include "core/conditions/user_block_requests.h"
#include "core/link/request_frame.h"
#include "core/text/code_page.h"
#include "core/text/text_mode.h"

#include <gtest/gtest.h>

using namespace qdx;

namespace {

// Item tags handed to ConditionBuilder::choose. In these tests kClose and kVolume act as
// quantities, kBuy as a signal, kDecision as a right-hand quantity, kGreater as a comparator, and
// kAnd and kOr as joiners.
constexpr int kClose = 3, kVolume = 4, kDecision = 5, kBuy = 20;
constexpr int kGreater = 30, kAnd = 33, kOr = 34;

// Sets the global text mode for one test and restores the earlier mode on destruction, so a mode
// never carries over into the next test.
class TextModeScope {
public:
    explicit TextModeScope(TextMode mode) : saved_(currentTextMode()) { setCurrentTextMode(mode); }
    ~TextModeScope() { setCurrentTextMode(saved_); }
private:
    TextMode saved_;
};

} // namespace

TEST(ConditionBuilder, ComposesComparisonsSignalsAndNumbers)
{
    TextModeScope big5(TextMode::Big5);
    ConditionBuilder b;
    // choose(kClose, 0) writes "(C0", kGreater writes ">", and choose(kDecision, 1) writes "d1)",
    // which closes the group.
    EXPECT_EQ(b.choose(kClose, 0), ConditionBuilder::Result::Added);
    EXPECT_EQ(b.choose(kGreater), ConditionBuilder::Result::Added);
    EXPECT_EQ(b.choose(kDecision, 1), ConditionBuilder::Result::Added);
    EXPECT_EQ(b.text(), "(C0>d1)");
    EXPECT_EQ(b.groups(), 1);
    EXPECT_EQ(renderCondition(b.text()), QStringLiteral("（今日收＞前１日決策價）"));
    EXPECT_EQ(b.sendCheck(), ConditionBuilder::SendCheck::Ok);

    ConditionBuilder n;
    n.choose(kBuy, 0);
    n.choose(kAnd);
    n.choose(kVolume, 0);
    n.choose(kGreater);
    // A typed number goes into the text with an 'n' in front, as in n12345.
    EXPECT_EQ(n.chooseNumber("12345"), ConditionBuilder::Result::Added);
    EXPECT_EQ(n.text(), "(B0)&(V0>n12345)");
    // groups counts closed groups: "(B0)&(V0>n12345)" has two.
    EXPECT_EQ(n.groups(), 2);
    EXPECT_TRUE(parseCondition(n.text()).has_value());
}

TEST(ConditionBuilder, RendersInTheSimplifiedScript)
{
    TextModeScope gb(TextMode::Gb);
    EXPECT_EQ(renderCondition("(C0>d1)|(h9)"), QStringLiteral("（今日收＞前１日决策价）或（前９日有头部）"));
}

TEST(ConditionBuilder, EnablesOnlyWhatTheTextCanTakeNext)
{
    ConditionBuilder b;
    // An operand on the left: quantities and signals, not the number.
    EXPECT_TRUE(b.enabled(kClose));
    EXPECT_TRUE(b.enabled(kBuy));
    EXPECT_FALSE(b.enabled(kConditionNumberTag));
    EXPECT_FALSE(b.enabled(kGreater));
    // On empty text there is nothing to join, so a joiner is refused and the text stays as it was.
    EXPECT_EQ(b.choose(kAnd), ConditionBuilder::Result::NotAllowed);
    b.choose(kClose, 0);
    EXPECT_TRUE(b.enabled(kGreater));
    EXPECT_FALSE(b.enabled(kClose));
    b.choose(kGreater);
    // The right operand: quantities and the number, no signals.
    EXPECT_TRUE(b.enabled(kConditionNumberTag));
    EXPECT_FALSE(b.enabled(kBuy));
    EXPECT_EQ(b.choose(kBuy, 0), ConditionBuilder::Result::NotAllowed);
}

TEST(ConditionBuilder, BackRemovesOneElementAndLeavesTheRightSideStraight)
{
    struct Case {
        const char* before;
        const char* after;
        ConditionBuilder::Expect expect;
        bool rightSide;
        int groups;
    };
    using E = ConditionBuilder::Expect;
    const Case cases[] = {
        {"(C0>d1)", "(C0>", E::Operand, true, 0},
        {"(C0>n-1.5)", "(C0>", E::Operand, true, 0},
        {"(C0>", "(C0", E::Comparator, false, 0},
        {"(C0", "", E::Operand, false, 0},
        {"(B0)", "", E::Operand, false, 0},
        {"(B0)&", "(B0)", E::Joiner, false, 1},
        {"(B0)&(C0", "(B0)&", E::Operand, false, 1},
        {"(B0)|(S1)", "(B0)|", E::Operand, false, 1},
        {"", "", E::Operand, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.before);
        ConditionBuilder b;
        b.load(c.before);
        b.back();
        EXPECT_EQ(b.text(), c.after);
        EXPECT_EQ(b.expect(), c.expect);
        EXPECT_EQ(b.rightSide(), c.rightSide);
        EXPECT_EQ(b.groups(), c.groups);
    }

    // After backing out of a comparison, the next group starts with "(".
    ConditionBuilder b;
    // Two backs leave "(B0)&", so the next signal opens a group of its own.
    b.load("(B0)&(C0>");
    b.back();
    b.back();
    EXPECT_EQ(b.choose(kBuy, 2), ConditionBuilder::Result::Added);
    EXPECT_EQ(b.text(), "(B0)&(B2)");
    EXPECT_EQ(b.sendCheck(), ConditionBuilder::SendCheck::Ok);
}

TEST(ConditionBuilder, RefusesAnEleventhGroupAndBadNumbers)
{
    ConditionBuilder b;
    // Fills the builder with kMaxConditionGroups signals joined by kOr. The next joiner is refused
    // as Full and the text stays unchanged.
    for (int i = 0; i < kMaxConditionGroups; ++i) {
        if (i > 0)
            ASSERT_EQ(b.choose(kOr), ConditionBuilder::Result::Added);
        ASSERT_EQ(b.choose(kBuy, i % 10), ConditionBuilder::Result::Added);
    }
    const QByteArray full = b.text();
    EXPECT_EQ(b.choose(kAnd), ConditionBuilder::Result::Full);
    EXPECT_EQ(b.text(), full);
    EXPECT_TRUE(parseCondition(full).has_value());

    for (const char* typed : {"", "12345678901", "1-2", "1.2.3", "abc", "-", ".", "12a"}) {
        SCOPED_TRACE(typed);
        ConditionBuilder n;
        // Loading "(C0>", backing up and choosing kGreater again rebuilds the state that waits for
        // a right operand. Each bad number is then refused and leaves "(C0>" unchanged.
        n.load("(C0>");
        n.back();
        n.choose(kGreater);
        EXPECT_EQ(n.chooseNumber(typed), ConditionBuilder::Result::BadNumber);
        EXPECT_EQ(n.text(), "(C0>");
    }
}

TEST(ConditionBuilder, SendCheckRefusesIncompleteLongAndMalformedTexts)
{
    struct Case {
        QByteArray text;
        ConditionBuilder::SendCheck check;
    };
    using S = ConditionBuilder::SendCheck;
    // A server text of 250 bytes that ends in ')'.
    QByteArray longText = "(C0>n1)";
    // Padded with 'x' to 250 bytes; the expected result is TooLong even though the leading bytes
    // are not a condition.
    while (longText.size() < 250)
        longText.prepend('x');
    const Case cases[] = {
        {"(B0)&", S::Incomplete},
        {"(C0>", S::Incomplete},
        {"", S::Incomplete},
        {longText, S::TooLong},
        {"(B0);9;(S0)", S::Malformed},
        {"(B0>C0)", S::Malformed},
        {"(C0>B0)", S::Malformed},
        {"(n5>C0)", S::Malformed},
        {"(C0)", S::Malformed},
        {"(CX>d1)", S::Malformed},
        {"(B0)(S0)", S::Malformed},
        {"(B0)&(S0)&(b0)&(s0)&(h0)&(f0)&(U0)&(D0)&(c0)&(p0)&(B1)", S::Malformed},
        {"(B0)|(V3<n-0.5)", S::Ok},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        ConditionBuilder b;
        b.load(c.text);
        EXPECT_EQ(b.sendCheck(), c.check);
        // conditionSearchRequest builds a frame only for texts that sendCheck accepts.
        EXPECT_EQ(conditionSearchRequest(0, c.text).has_value(), c.check == S::Ok);
    }
}

TEST(ConditionText, DamagedServerTextsRenderWithoutRawBytes)
{
    TextModeScope big5(TextMode::Big5);
    // A cut text, unknown bytes and an empty number each show as '?', never as raw bytes.
    EXPECT_EQ(renderCondition("(C"), QStringLiteral("（?"));
    EXPECT_EQ(renderCondition(QByteArray("(\x01\xff;B0)", 7)), QStringLiteral("（???今日有買進）"));
    EXPECT_EQ(renderCondition("(V0>n)"), QStringLiteral("（今日量＞?）"));
}

TEST(ConditionRequests, CarryTheSlotAndTextAndReadBack)
{
    const auto frame = conditionSearchRequest(3, "(C0>d1)");
    ASSERT_TRUE(frame.has_value());
    // After the 3-byte header the payload is slot;text;. Slot 10 is refused.
    EXPECT_EQ(frame->mid(3), "3;(C0>d1);");
    EXPECT_EQ(uint8_t((*frame)[1]), 254);
    EXPECT_FALSE(conditionSearchRequest(10, "(C0>d1)"));

    const auto ask = parseConditionSearchAsk("3;(C0>d1);");
    ASSERT_TRUE(ask.has_value());
    EXPECT_EQ(ask->slot, 3);
    EXPECT_EQ(ask->condition, "(C0>d1)");
    // Refused in turn: no text, no closing separator, slot 11, an extra field, a slot that is not
    // a number, and a group left open.
    for (const char* bad : {"3;", "3;(C0>d1)", "11;(B0);", "1;(B0);(S0);", "x;(B0);", "1;(B0"})
        EXPECT_FALSE(parseConditionSearchAsk(bad)) << bad;
}

TEST(ReferenceConditions, SplitTextAndDescriptionAndMarkInvalidTexts)
{
    // Entries are split at ';'. In each one the condition runs up to the first space, and the rest
    // is its description.
    const QByteArray payload = "(C0>d1) " + encodeCodePage(QStringLiteral("站上決策價"), CodePage::Big5)
                               + ";(B0;9;bad;(S0)&(b1) two words;;";
    const auto list = parseReferenceConditions(payload, Region::Taiwan);
    // The two empty entries before the last separators are not listed, which leaves five.
    ASSERT_EQ(list.size(), 5);
    EXPECT_EQ(list[0].condition, "(C0>d1)");
    EXPECT_EQ(list[0].description, QStringLiteral("站上決策價"));
    EXPECT_TRUE(list[0].valid);
    // "(B0" cut by a separator, and the pieces after it, are not conditions.
    for (int i : {1, 2, 3})
        EXPECT_FALSE(list[i].valid) << list[i].condition.toStdString();
    EXPECT_EQ(list[4].condition, "(S0)&(b1)");
    EXPECT_EQ(list[4].description, QStringLiteral("two words"));
    EXPECT_TRUE(list[4].valid);
}
