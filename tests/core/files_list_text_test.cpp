// The shared conventions of list payloads: splitting and strict numbers.
#include "core/text/list_text.h"

#include <gtest/gtest.h>

#include <limits>

using namespace qdx;

// Records are split on ';' and empty pieces are dropped, so a leading, doubled or trailing
// separator adds nothing. A final record with no ';' after it is still kept. Empty input and input
// made only of separators both give no records.
TEST(ListText, RecordsDropEmptyPiecesAndKeepAnUnterminatedLastOne)
{
    const QList<QByteArrayView> records = splitListRecords(";a,b;;c;d");
    ASSERT_EQ(records.size(), 3);
    EXPECT_EQ(records[0], "a,b");
    EXPECT_EQ(records[1], "c");
    EXPECT_EQ(records[2], "d");
    EXPECT_TRUE(splitListRecords("").isEmpty());
    EXPECT_TRUE(splitListRecords(";;;").isEmpty());
}

TEST(ListText, FieldsKeepEmptyOnesSoPositionsHold)
{
    // Fields are split on ',' and empty pieces are kept, including the one after a trailing comma,
    // so "2330,,x," gives four fields and each field's index stays its position in the record.
    const QList<QByteArrayView> fields = splitListFields("2330,,x,");
    ASSERT_EQ(fields.size(), 4);
    EXPECT_EQ(fields[1], "");
    EXPECT_EQ(fields[3], "");
}

// Surrounding spaces and one leading sign are accepted. Empty or blank text, trailing letters,
// fractions, hex, doubled signs and a lone sign give nullopt. 2147483647 is the largest int, and
// one past either end gives nullopt instead of wrapping.
TEST(ListText, IntegersAreWholeFieldDecimalsOnly)
{
    struct Case {
        const char* text;
        std::optional<int> value;
    };
    const Case cases[] = {
        {"10050", 10050}, {"-7", -7}, {"+3", 3}, {" 42 ", 42}, {"0", 0},
        {"", std::nullopt}, {" ", std::nullopt}, {"12a", std::nullopt}, {"1.5", std::nullopt},
        {"0x10", std::nullopt}, {"+-1", std::nullopt}, {"--1", std::nullopt}, {"+", std::nullopt},
        {"2147483647", 2147483647}, {"2147483648", std::nullopt}, {"-2147483649", std::nullopt},
        {"99999999999999999999999", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(parseListInt(QByteArrayView(c.text)), c.value);
    }
}

// The words nan and inf are rejected. "1e999" overflows to infinity and is rejected as non-finite.
// Hex floats and a comma as decimal point fail, while exponents and a bare leading dot are
// accepted.
TEST(ListText, DecimalsRejectWordsAndNonFiniteValues)
{
    struct Case {
        const char* text;
        std::optional<double> value;
    };
    const Case cases[] = {
        {"-12.5", -12.5}, {"3", 3.0}, {"+0.25", 0.25}, {" 1e2 ", 100.0}, {".5", 0.5},
        {"nan", std::nullopt}, {"inf", std::nullopt}, {"-infinity", std::nullopt},
        {"1e999", std::nullopt}, {"0x1p3", std::nullopt}, {"1,5", std::nullopt},
        {"", std::nullopt}, {"-", std::nullopt}, {"1.2.3", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(parseListDecimal(QByteArrayView(c.text)), c.value);
    }
}

TEST(ListText, CodesAndTextsAreBounded)
{
    // A code is 1 to 15 bytes with no NUL byte, so 16 bytes and the empty string fail.
    EXPECT_TRUE(isListCode("2330"));
    EXPECT_TRUE(isListCode(QByteArray(15, '1')));
    EXPECT_FALSE(isListCode(QByteArray(16, '1')));
    EXPECT_FALSE(isListCode(""));
    // The explicit length of 5 keeps the embedded NUL, which converting a plain char pointer would
    // cut off, so only the NUL makes this code fail.
    EXPECT_FALSE(isListCode(QByteArray("23\0" "30", 5)));

    // 99 bytes of two-byte characters end on a whole character (98 bytes).
    const QByteArray wide = QByteArray::fromHex("a4a4").repeated(60);
    // Sixty repeats make 120 bytes, which is over the bound. Cutting at 99 would split the
    // fiftieth pair, so the result stops at 49 whole pairs.
    EXPECT_EQ(listText(wide).size(), 98);
    // Text under the bound comes back unchanged.
    EXPECT_EQ(listText("short"), "short");
}
