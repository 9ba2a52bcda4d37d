#include "settings/NumberEntryChecks.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

struct NumericCase
{
    const char *text;
    bool accepted;
    double value;
};

// The last cases of each table start with a blank other than space or TAB (a line end, a
// no-break space pasted from elsewhere): the check trims it, so the value must be read from the
// same trimmed text and not come out as 0.
TEST(NumberEntryChecks, IsPosNumeric)
{
    const NumericCase cases[] = {
        {"2.5", true, 2.5},        {"0", true, 0.0},           {"-3", false, -3.0},
        {"abc", false, 0.0},       {"", false, 0.0},           {" 12 ", true, 12.0},
        {"1e2", true, 100.0},      {"12abc", false, 0.0},      {"1.2.3", false, 0.0},
        {".5", true, 0.5},         {"1e999", false, HUGE_VAL}, {"\n2.5", true, 2.5},
        {"\xC2\xA0+7", true, 7.0},
    };
    for (const NumericCase &c : cases) {
        double value = 99.0;
        EXPECT_EQ(IsPosNumeric(QString::fromUtf8(c.text), value), c.accepted) << c.text;
        EXPECT_EQ(value, c.value) << c.text;
    }
}

struct IntegerCase
{
    const char *text;
    bool accepted;
    int32_t value;
};

TEST(NumberEntryChecks, IsPosInteger)
{
    const IntegerCase cases[] = {
        {"12", true, 12},
        {"12.5", false, 12}, // rounded toward zero
        {"-4", false, -4},
        {"abc", false, 0},
        {"", false, 0},
        {"0", true, 0},
        {"2147483647", true, INT32_MAX},
        // Three thousand million saturates at the Int32 limit instead of overflowing.
        {"3000000000", false, INT32_MAX},
        {"-3000000000", false, INT32_MIN},
        {"20.0", true, 20},
        {"\r\n12", true, 12},
        {"\xC2\xA0+30", true, 30},
    };
    for (const IntegerCase &c : cases) {
        int32_t value = 99;
        EXPECT_EQ(IsPosInteger(QString::fromUtf8(c.text), value), c.accepted) << c.text;
        EXPECT_EQ(value, c.value) << c.text;
    }
}

} // namespace
