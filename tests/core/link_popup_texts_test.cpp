// Texts the server sends for the message pop-up.
#include "core/link/popup_texts.h"

#include <gtest/gtest.h>

using namespace qdx;

namespace {
const QByteArray kNameGb = QByteArray::fromHex("d6d0cec4c3fbb3c6");   // 中文名称
std::string joined(const QStringList& texts)
{
    return texts.join(QLatin1Char('|')).toStdString();
}
} // namespace

// Type 240 is kept only when the payload starts with the whole decision tag. The tag is cut off
// and the rest is decoded in the region's code page. A different prefix, or a payload shorter than
// the tag, gives nothing.
TEST(PopupTexts, StockMessageNeedsTheDecisionTag)
{
    const auto message = parsePopupTexts(240, "RBSDecision" + kNameGb, Region::China, "RBSDecision");
    ASSERT_TRUE(message.has_value());
    EXPECT_EQ(message->kind, PopupKind::StockMessage);
    EXPECT_EQ(joined(message->texts), "中文名称");

    EXPECT_FALSE(parsePopupTexts(240, "PNSDecision hello", Region::China, "RBSDecision"));
    EXPECT_FALSE(parsePopupTexts(240, "RBSDec", Region::China, "RBSDecision"));
}

// Type 241 keeps its whole payload as one text, semicolons and all. Type 29 splits on semicolons
// and drops the empty pieces. Any other type, such as 104, gives nothing.
TEST(PopupTexts, PlainLineAndAlarmTexts)
{
    const auto line = parsePopupTexts(241, QByteArray::fromHex("bd4cabe1") + " A;B", Region::Taiwan,
                                      "RBSDecision");
    ASSERT_TRUE(line.has_value());
    EXPECT_EQ(line->kind, PopupKind::PlainLine);
    EXPECT_EQ(joined(line->texts), "盤後 A;B");

    const auto alarms = parsePopupTexts(29, ";first;;" + kNameGb + ";", Region::China, "RBSDecision");
    ASSERT_TRUE(alarms.has_value());
    EXPECT_EQ(alarms->kind, PopupKind::Alarm);
    EXPECT_EQ(joined(alarms->texts), "first|中文名称");

    // An alarm with no text still sounds: an empty list, not nothing.
    const auto empty = parsePopupTexts(29, ";;", Region::China, "RBSDecision");
    ASSERT_TRUE(empty.has_value());
    EXPECT_TRUE(empty->texts.isEmpty());

    EXPECT_FALSE(parsePopupTexts(104, "x", Region::China, "RBSDecision"));
}

// With 150 alarms, the list stops at kMaxPopupTexts and ends with "alarm 99". So the earliest
// hundred are kept and the rest are dropped.
TEST(PopupTexts, AlarmTextsAreCappedPerPayload)
{
    QByteArray payload;
    for (int i = 0; i < 150; ++i)
        payload += "alarm " + QByteArray::number(i) + ';';
    const auto alarms = parsePopupTexts(29, payload, Region::China, "RBSDecision");
    ASSERT_TRUE(alarms.has_value());
    ASSERT_EQ(alarms->texts.size(), kMaxPopupTexts);
    EXPECT_EQ(alarms->texts.last().toStdString(), "alarm 99");
}
