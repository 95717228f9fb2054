/*
 * Turns a page request kind into one frame for the data server, writing the window tag where each
 * command expects it. Stock requests describe the instrument as its kind and raw code. Text
 * requests pass the caller's text unchanged. A kind with no case returns none, which the sink
 * reports as nothing sent.
 */
#include "core/workspace/page_request.h"

#include "core/link/request_builder.h"
#include "core/link/request_frame.h"

namespace qdx {

namespace {

QByteArray number(int value)
{
    return QByteArray::number(value);
}

QByteArray textFrame(RequestCommand command, const QByteArray& payload)
{
    return buildTextRequest(static_cast<uint8_t>(command), payload);
}

// "<kind>,<rawCode>"
QByteArray instrument(const STOCK_NAME& stock)
{
    // The kind is written in decimal; for example, kind 3 with raw code ABC gives "3,ABC".
    return number(stock.kind) + ',' + stock.rawCodeBytes().toByteArray();
}

} // namespace

std::optional<QByteArray> stockRequestFrame(PageRequestKind kind, const STOCK_NAME& stock, int tag,
                                            int extra)
{
    using K = PageRequestKind;
    using R = RequestCommand;
    // Most commands take the instrument first and the tag second, each closed by ';'.
    const QByteArray tagged = instrument(stock) + ';' + number(tag) + ';';
    switch (kind) {
    case K::DayBars: return textFrame(R::DayChart, tagged);
    case K::StockMessages: return textFrame(R::StockMessages, tagged);
    case K::Ticks: return textFrame(R::TickChart, tagged);
    // The small tick command puts the tag first, the same leading "<tag>;" form the router reads
    // from small tick data.
    case K::SmallTicks: return textFrame(R::SmallTickChart, number(tag) + ';' + instrument(stock) + ';');
    case K::TradingPeriod:
        // The trading period separates fields with commas and puts the extra minute count after
        // the tag: "kind,code,tag,extra,".
        return textFrame(R::TradingPeriod,
                         instrument(stock) + ',' + number(tag) + ',' + number(extra) + ',');
    default:
        return std::nullopt;
    }
}

std::optional<QByteArray> textRequestFrame(PageRequestKind kind, QByteArrayView text, int tag,
                                           int extra)
{
    using K = PageRequestKind;
    using R = RequestCommand;
    // Codes travel as given: the terminal's codes and the server's are the same.
    const QByteArray body = text.toByteArray();
    const QByteArray codeThenTag = body + ';' + number(tag) + ';';
    const QByteArray tagThenText = number(tag) + ';' + body;
    switch (kind) {
    case K::DayBars: return textFrame(R::DayChart, codeThenTag);
    case K::FirstMinuteBars:
    // Both minute pages share one command and differ only in the extra minute count; for example,
    // tag 7 and 10 minutes append "7;10;" after the code.
    case K::SecondMinuteBars: return textFrame(R::MinuteChart, codeThenTag + number(extra) + ';');
    case K::StockMessages: return textFrame(R::StockMessages, codeThenTag);
    case K::Ticks: return textFrame(R::TickChart, codeThenTag);
    // Quotes put the tag before the list text with no closing ';', while small ticks and
    // transactions add one.
    case K::Quotes: return textFrame(R::QuoteBoard, tagThenText);
    case K::SmallTicks: return textFrame(R::SmallTickChart, tagThenText + ';');
    case K::EarlierDayBars: return textFrame(R::EarlierDayBars, codeThenTag);
    case K::VisibleRows:
        // Visible rows are the only binary frame; they carry the same tag-first payload.
        return buildBinaryRequest(static_cast<uint8_t>(R::VisibleRows), tagThenText);
    case K::Transactions: return textFrame(R::FlashChart, tagThenText + ';');
    default:
        return std::nullopt;
    }
}

} // namespace qdx
