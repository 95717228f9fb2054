// The requests of workspace pages as the server reads them: each carries the
// tag of the window that sent it, in the place its command puts it.
#include "core/link/request_frame.h"
#include "core/link/request_reader.h"
#include "core/workspace/request_sink.h"

#include <gtest/gtest.h>

using namespace qdx;

namespace {

using K = PageRequestKind;

// Builds an instrument whose code is the raw code with an "X" in front, so the two differ; since
// the expected payloads carry only the kind and raw code (kind 1 and "600000" give "1,600000"), a
// payload holding the "X" form would show a request written from the wrong field.
STOCK_NAME stock(uint16_t kind, const char* rawCode)
{
    STOCK_NAME s;
    s.kind = kind;
    s.setRawCode(rawCode);
    s.setCode(QByteArray("X") + rawCode);
    return s;
}

// The one request a frame holds, read back as the demo server reads it.
Request readBack(const QByteArray& frame)
{
    // Each call uses a fresh reader, so no bytes left over from an earlier frame can join this
    // one; the frame is fed whole and must yield exactly one request.
    RequestReader reader;
    std::vector<Request> out;
    reader.feed(frame, out);
    EXPECT_EQ(out.size(), 1u);
    // On an empty result the failed size check above is already recorded, and a default Request is
    // returned so the caller's own checks fail instead of reading past an empty vector.
    return out.empty() ? Request{} : out.front();
}

} // namespace

// The window tag 3 goes after the stock for commands 26, 37 and 38, before it for command 40, and
// for command 42 the payload is comma-separated: kind, raw code, tag, then the extra value 15.
TEST(PageRequest, StockRequestsPutTheTagWhereTheirCommandReadsIt)
{
    struct Case {
        K kind;
        int extra;
        uint8_t command;
        const char* payload;
    };
    const Case cases[] = {
        {K::DayBars, 0, 26, "1,600000;3;"},
        {K::StockMessages, 0, 37, "1,600000;3;"},
        {K::Ticks, 0, 38, "1,600000;3;"},
        {K::SmallTicks, 0, 40, "3;1,600000;"},
        {K::TradingPeriod, 15, 42, "1,600000,3,15,"},
    };
    const STOCK_NAME s = stock(1, "600000");
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.kind));
        const std::optional<QByteArray> frame = stockRequestFrame(c.kind, s, 3, c.extra);
        ASSERT_TRUE(frame);
        const Request r = readBack(*frame);
        // Every stock request in the table is a text frame.
        EXPECT_FALSE(r.binary);
        EXPECT_EQ(r.command, c.command);
        EXPECT_EQ(r.payload, QByteArray(c.payload));
    }
    // Kinds a stock request does not carry send nothing.
    for (K kind : {K::FirstMinuteBars, K::Quotes, K::EarlierDayBars, K::VisibleRows, K::Transactions})
        EXPECT_FALSE(stockRequestFrame(kind, s, 3, 0)) << int(kind);
}

// With tag 4, the minute bars kinds add their minute count after the tag ("600000;4;10;"); quotes,
// small ticks, transactions and visible rows put the tag first; transactions also gets a closing
// ';' after the given text; visible rows is the only binary request here, command 2.
TEST(PageRequest, TextRequestsPutTheTagWhereTheirCommandReadsIt)
{
    struct Case {
        K kind;
        QByteArray text;
        int extra;
        uint8_t command;
        QByteArray payload;
        bool binary = false;
    };
    const Case cases[] = {
        {K::DayBars, "600000", 0, 26, "600000;4;"},
        {K::FirstMinuteBars, "600000", 10, 30, "600000;4;10;"},
        {K::SecondMinuteBars, "600000", 20, 30, "600000;4;20;"},
        {K::StockMessages, "2330", 0, 37, "2330;4;"},
        {K::Ticks, "2330", 0, 38, "2330;4;"},
        {K::Quotes, "1,2330;1,2303;", 0, 39, "4;1,2330;1,2303;"},
        {K::SmallTicks, "1,2330", 0, 40, "4;1,2330;"},
        {K::EarlierDayBars, "1", 0, 129, "1;4;"},
        {K::Transactions, "1;1;2330;-1;500;", 0, 41, "4;1;1;2330;-1;500;;"},
        {K::VisibleRows, "1,2330;1,2303;", 0, 2, "4;1,2330;1,2303;", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.kind));
        const std::optional<QByteArray> frame = textRequestFrame(c.kind, c.text, 4, c.extra);
        ASSERT_TRUE(frame);
        const Request r = readBack(*frame);
        EXPECT_EQ(r.binary, c.binary);
        EXPECT_EQ(r.command, c.command);
        EXPECT_EQ(r.payload, c.payload);
    }
    // A trading period has no text form, and a kind made from the plain number 7 has no table row
    // either; both give no frame.
    EXPECT_FALSE(textRequestFrame(K::TradingPeriod, "2330", 4, 0));
    EXPECT_FALSE(textRequestFrame(PageRequestKind(7), "2330", 4, 0));
}

TEST(PageRequest, VisibleRowsTooLargeForOneFrameAreNotSent)
{
    // A visible-rows text exactly kMaxBinaryRequestInput bytes long already gives no frame, so the
    // limit is reached before the tag is even counted, and nothing is split across frames.
    const QByteArray rows = QByteArray(kMaxBinaryRequestInput, '1');
    EXPECT_FALSE(textRequestFrame(K::VisibleRows, rows, 4, 0));
}

TEST(TaggedRequestSink, EveryRequestCarriesTheWindowsTag)
{
    QList<QByteArray> sent;
    // The sink hands each built frame to this callback, which answers whether the link sent it;
    // tag 2 goes into every frame.
    TaggedRequestSink sink(2, [&sent](const QByteArray& frame) {
        sent.append(frame);
        return true;
    });
    EXPECT_TRUE(sink.requestStock(K::DayBars, stock(1, "600000")));
    EXPECT_TRUE(sink.requestText(K::FirstMinuteBars, "600000", 10));
    // Called with no extra value, so the quotes frame carries only the tag and the text.
    EXPECT_TRUE(sink.requestText(K::Quotes, "1,600000;"));
    EXPECT_TRUE(sink.requestStock(K::SmallTicks, stock(1, "600000")));
    // A kind that sends nothing reaches no link.
    EXPECT_FALSE(sink.requestStock(K::Quotes, stock(1, "600000")));

    // Four frames, not five: the quotes stock request was refused before the callback ran.
    ASSERT_EQ(sent.size(), 4);
    EXPECT_EQ(readBack(sent[0]).payload, "1,600000;2;");
    EXPECT_EQ(readBack(sent[1]).payload, "600000;2;10;");
    EXPECT_EQ(readBack(sent[2]).payload, "2;1,600000;");
    // Small ticks as a stock request and quotes as a text request end up with the same payload,
    // the tag first.
    EXPECT_EQ(readBack(sent[3]).payload, "2;1,600000;");
}

TEST(TaggedRequestSink, ReportsALinkThatDidNotSend)
{
    // A callback that returns false makes the request report false.
    TaggedRequestSink offline(0, [](const QByteArray&) { return false; });
    EXPECT_FALSE(offline.requestText(K::DayBars, "2330"));
    // With an empty callback there is nothing to call, and the request reports false as well.
    TaggedRequestSink unwired(0, {});
    EXPECT_FALSE(unwired.requestText(K::DayBars, "2330"));
}
