// Numbers and fields of the day text forms, read the way the peer writes them.
#include "core/bars/day_form_fields.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace qdx;

TEST(ChartsDayFormFields, IntegersAndDecimals)
{
    struct IntegerCase { const char* text; std::optional<int64_t> value; };
    // readInteger skips leading spaces, takes one optional sign and stops at the first non-digit.
    // Text with no digits reads as 0, but a value beyond the int64 range gives nullopt rather than
    // wrapping.
    const IntegerCase integers[] = {
        {"123", 123}, {" -45", -45}, {"+7", 7}, {"12abc", 12}, {"", 0}, {"abc", 0}, {"-", 0}, {"--1", 0},
        {"9223372036854775807", INT64_MAX}, {"-9223372036854775808", INT64_MIN},
        {"9223372036854775808", std::nullopt}, {"-9223372036854775809", std::nullopt},
    };
    for (const IntegerCase& c : integers) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(readInteger(c.text), c.value);
    }
    // readInt32 keeps the same rule with 32-bit bounds: 2147483648 is refused while INT32_MIN is
    // accepted.
    EXPECT_EQ(readInt32("2147483647"), 2147483647);
    EXPECT_EQ(readInt32("2147483648"), std::nullopt);
    EXPECT_EQ(readInt32("-2147483648"), INT32_MIN);

    struct DecimalCase { const char* text; std::optional<double> value; };
    // Decimals follow the same prefix rule. nan, any infinity and a finite-looking text that
    // overflows, such as 1e309, give nullopt instead of a non-finite value.
    const DecimalCase decimals[] = {
        {"1.25", 1.25}, {" -0.5", -0.5}, {"+3", 3}, {"2.5x", 2.5}, {".5", 0.5}, {"1e3", 1000}, {"", 0},
        {"x", 0}, {"--1", 0}, {"nan", std::nullopt}, {"-inf", std::nullopt}, {"infinity", std::nullopt},
        {"1e309", std::nullopt},
    };
    for (const DecimalCase& c : decimals) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(readDecimal(c.text), c.value);
    }
}

TEST(ChartsDayFormFields, SplitterKeepsEmptyFields)
{
    auto split = [](QByteArrayView text) {
        std::vector<std::string> out;
        FieldSplitter fields(text, ',');
        QByteArrayView field;
        while (fields.next(field))
            out.push_back(field.toByteArray().toStdString());
        return out;
    };
    EXPECT_EQ(split("a,,b"), (std::vector<std::string>{"a", "", "b"}));
    // Empty input still yields one empty field, and a trailing separator yields a trailing empty
    // field.
    EXPECT_EQ(split(""), (std::vector<std::string>{""}));
    EXPECT_EQ(split("a,"), (std::vector<std::string>{"a", ""}));
    // A NUL inside a field does not end it.
    EXPECT_EQ(split(QByteArrayView("x\0y,z", 5)), (std::vector<std::string>{std::string("x\0y", 3), "z"}));
}
