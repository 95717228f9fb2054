/*
 * Builds the texts of the flash chart's transaction list: the captions in the current script
 * through textFor, the word for each signal, the time and date strings and the eight fields of a
 * row. transactionTexts pads each field to the display width of its caption, so each number ends
 * where its caption ends. Those widths live in a function-local static, so they are measured once,
 * from the captions of the script in effect at the first call, and never measured again.
 */
#include "core/flash/flash_texts.h"

#include "core/bars/bar_math.h"
#include "core/messages/display_width.h"
#include "core/text/text_mode.h"

#include <QDateTime>
#include <cmath>

namespace qdx {

std::array<QString, kTransactionColumns> transactionCaptions()
{
    return {textFor("  時間  ", "  时间  "), QStringLiteral(" BS "),     textFor("   逐筆價", "   逐笔价"),
            textFor("  漲/跌", "  涨/跌"),   textFor("  買價", "  买价"), textFor("  賣價", "  卖价"),
            textFor("  單量", "  单量"),     textFor("    累計量", "    累计量")};
}

QString signalText(FlashSignal signal)
{
    switch (signal) {
    case FlashSignal::None: return {};
    case FlashSignal::LongOpen: return textFor("多開", "多开");
    case FlashSignal::ShortOpen: return textFor("空開", "空开");
    case FlashSignal::LongClose: return textFor("多平", "多平");
    case FlashSignal::ShortClose: return textFor("空平", "空平");
    case FlashSignal::ForcedClose: return textFor("強平清倉", "强平清仓");
    }
    // Reached only for a value outside the listed enumerators, which gets an empty text like None.
    return {};
}

QString transactionTimeText(uint32_t time)
{
    const int day = timeOfDay(time);
    // Example: a time of day of 34200 seconds gives 34200/3600 = 9, 570 % 60 = 30 and 0, so
    // "09:30:00".
    return QString::asprintf("%02d:%02d:%02d", day / 3600, day / 60 % 60, day % 60);
}

QString transactionDateText(uint32_t time)
{
    // The date comes from the stamp read as UTC seconds since the epoch, and the clock part comes
    // from timeOfDay.
    const QDate date = QDateTime::fromSecsSinceEpoch(qint64(time), Qt::UTC).date();
    const int day = timeOfDay(time);
    return QString::asprintf(" %02d/%02d %02d:%02d:%02d", date.month(), date.day(), day / 3600, day / 60 % 60,
                             day % 60);
}

std::array<QString, kTransactionColumns> transactionTexts(const TRANSACTION_ROW& row, int decimals)
{
    static const std::array<int, kTransactionColumns> widths = [] {
        std::array<int, kTransactionColumns> w{};
        const auto captions = transactionCaptions();
        for (int i = 0; i < kTransactionColumns; ++i)
            w[std::size_t(i)] = displayWidth(captions[std::size_t(i)]);
        return w;
    }();
    const int d = clampDecimals(decimals);
    const auto price = [&](int column, double value) {
        // The field width is taken from the caption's width. For example, a width of 9 with 2
        // decimals turns 12.5 into "    12.50".
        return QString::asprintf("%*.*f", widths[std::size_t(column)], d, value);
    };
    return {transactionTimeText(row.time),
            signalText(row.signal),
            price(2, row.price),
            QString::asprintf("%*.*f", widths[3] - 1, d, std::abs(row.change)),
            price(4, row.bid),
            price(5, row.ask),
            QString::asprintf("%*.0f", widths[6], row.volume),
            QString::asprintf("%*.0f", widths[7], row.cumulative)};
}

} // namespace qdx
