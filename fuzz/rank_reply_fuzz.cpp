// Arbitrary bytes as the ranking service's reply stream: the first byte
// picks the piece size the stream arrives in, the rest goes through the
// frame parser, and every text it completes fills a history table. The
// parser never holds more than one body, and the table stays within the
// requested strategies and days.
#include "core/strategy/history_table.h"
#include "core/strategy/rank_frame_parser.h"

#include "fuzz_check.h"

#include <cstdint>

using qdx::fuzz::check;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const qsizetype piece = 1 + data[0] % 64;
    const QByteArrayView stream(reinterpret_cast<const char*>(data + 1), static_cast<qsizetype>(size - 1));
    qdx::RankFrameParser parser;
    qdx::HistoryTable table;
    const QDate start(2024, 1, 2), end(2024, 4, 1);
    table.reset(start, end, 10, 50);
    for (qsizetype at = 0; at < stream.size(); at += piece) {
        const QList<QByteArray> texts = parser.feed(stream.sliced(at, std::min(piece, stream.size() - at)));
        for (const QByteArray& text : texts) {
            check(text.size() <= qdx::RankFrameParser::kMaxExpanded);
            table.apply(text);
        }
    }
    // The same bytes as one expanded text, as a server sending them plainly would.
    table.apply(stream);
    check(table.days().size() <= start.daysTo(end) + 1);
    check(table.rows().size() <= 41);
    for (const qdx::HistoryRow& row : table.rows()) {
        check(row.strategy >= 10 && row.strategy <= 50);
        check(row.days.size() == size_t(table.days().size()));
    }
    check(table.share() >= 0 && table.share() <= 100);
    return 0;
}
