// The per-row quote reply of the stock name list and the rows it updates.
#include "core/namelist/row_quote_reply.h"
#include "market_test_support.h"

#include <gtest/gtest.h>

namespace qdx {
namespace {

using market_test::record;

// Three rows, the first and last sharing kind 1 and the middle one of kind 2. Decimals are 2 and 3
// on rows 0 and 2, and row 1 keeps its default.
std::vector<STOCK_NAME> rows()
{
    std::vector<STOCK_NAME> out{record("1600000", 1, "600000"), record("P000001", 2, "000001"),
                                record("1600001", 1, "600001")};
    out[0].decimals = 2;
    out[2].decimals = 3;
    return out;
}

TEST(RowQuotes, GroupPricesAreOffsetsBelowTheLatest)
{
    const auto list = rows();
    std::vector<ROW_QUOTE> quotes(list.size());
    // A group is fields tagged by a letter: E kind, A raw code, B decimals, N latest in scaled
    // units, and the other prices as offsets below N. With B2, N1234 is 12.34, O4 gives 12.30, L10
    // gives 12.24, R34 gives 12.00, and U-100 gives 12.34 + 1.00 = 13.34.
    const RowQuoteResult result = applyRowQuotes("E1,A600000,B2,N1234,O4,H0,L10,R34,U-100,D200", list, quotes);
    EXPECT_EQ(result.applied, 1);
    EXPECT_EQ(result.updatedRows, std::vector<int>{0});
    const ROW_QUOTE& q = quotes[0];
    EXPECT_DOUBLE_EQ(q.latest, 12.34);
    EXPECT_DOUBLE_EQ(q.open, 12.30);
    EXPECT_DOUBLE_EQ(q.high, 12.34);
    EXPECT_DOUBLE_EQ(q.low, 12.24);
    EXPECT_DOUBLE_EQ(q.reference, 12.00);
    EXPECT_DOUBLE_EQ(q.upperLimit, 13.34);
    EXPECT_DOUBLE_EQ(q.lowerLimit, 10.34);
    EXPECT_EQ(q.decimals, 2);
    // A row that no group names keeps its default quote.
    EXPECT_EQ(quotes[1], ROW_QUOTE{});
}

TEST(RowQuotes, GroupsThatNameNoRowChangeNothing)
{
    struct Case {
        const char* name;
        QByteArray text;
        int applied, notListed, malformed;
    };
    // A row is matched by kind and raw code together. Fields before E and A name no row and are
    // ignored. A group over 511 characters is counted as malformed, not applied.
    const Case cases[] = {
        {"instrument not in the list", "E1,A600999,B2,N1234,O4", 0, 1, 0},
        {"same code, other kind", "E2,A600000,B2,N1234", 0, 1, 0},
        {"prices before the row is named", "N1234,O4,E1", 0, 0, 0},
        {"group over 511 characters", "E1,A600000,B2,N1234,O" + QByteArray(520, '1'), 0, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto list = rows();
        std::vector<ROW_QUOTE> quotes(list.size());
        const RowQuoteResult result = applyRowQuotes(c.text, list, quotes);
        EXPECT_EQ(result.applied, c.applied);
        EXPECT_EQ(result.notListed, c.notListed);
        EXPECT_EQ(result.malformed, c.malformed);
        for (const ROW_QUOTE& q : quotes)
            EXPECT_EQ(q, ROW_QUOTE{});
    }
}

TEST(RowQuotes, KindCarriesOverAndEachGroupHasItsOwnBase)
{
    const auto list = rows();
    std::vector<ROW_QUOTE> quotes(list.size());
    // The second group names no kind: the first group's holds; it has no B,
    // so its prices are whole units; a bad number is skipped, not read as 0.
    const RowQuoteResult result =
        applyRowQuotes("E1,A600000,B2,N1000,O5;A600001,N7,Hx,L1;E2,A000001,B1,N55", list, quotes);
    EXPECT_EQ(result.applied, 3);
    EXPECT_EQ(result.updatedRows, (std::vector<int>{0, 2, 1}));
    EXPECT_DOUBLE_EQ(quotes[0].open, 9.95);
    EXPECT_DOUBLE_EQ(quotes[2].latest, 7.0);
    EXPECT_DOUBLE_EQ(quotes[2].high, 0.0);
    EXPECT_DOUBLE_EQ(quotes[2].low, 6.0);
    EXPECT_EQ(quotes[2].decimals, 3);
    EXPECT_DOUBLE_EQ(quotes[1].latest, 5.5);
}

TEST(RowQuotes, DecimalsAreClampedAndMismatchedRecordsRefused)
{
    const auto list = rows();
    std::vector<ROW_QUOTE> quotes(list.size());
    // B99 is clamped so that 1234567890 reads as 1.23456789, nine decimals, and B-3 is clamped to
    // 0, so N5 stays 5.0.
    applyRowQuotes("E1,A600000,B99,N1234567890;E1,A600001,B-3,N5", list, quotes);
    EXPECT_DOUBLE_EQ(quotes[0].latest, 1.23456789);
    EXPECT_DOUBLE_EQ(quotes[2].latest, 5.0);
    // One quote record per row, or nothing is touched.
    std::vector<ROW_QUOTE> tooFew(1);
    // When the quote vector is not the list's size, nothing is applied.
    EXPECT_EQ(applyRowQuotes("E1,A600000,N1", list, tooFew).applied, 0);
}

} // namespace
} // namespace qdx
