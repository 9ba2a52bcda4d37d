#include "platform/NumberFormat.h"

#include <gtest/gtest.h>

namespace {

struct FormatCase {
    double value;
    const char *mask;
    const char *expected;
};

class MaskFormatter : public ::testing::TestWithParam<FormatCase>
{
};

TEST_P(MaskFormatter, FormatsAsTheMaskSays)
{
    const FormatCase &c = GetParam();
    EXPECT_EQ(FormatNumber(c.value, QString::fromUtf8(c.mask)), QString::fromUtf8(c.expected))
        << c.value << " with " << c.mask;
}

INSTANTIATE_TEST_SUITE_P(
    Masks, MaskFormatter,
    ::testing::Values(
        // The leading zero of a fraction is dropped by '#'.
        FormatCase{0.98, "#.00", ".98"}, FormatCase{1.5, "#.00", "1.50"},
        FormatCase{100, "###.0", "100.0"}, FormatCase{-2.5, "-##.0", "-2.5"},
        FormatCase{2.5, "-##.0", "2.5"}, FormatCase{7, "000", "007"},
        FormatCase{12345, "###", "12345"}, FormatCase{2, "##", "2"},
        // A whole zero with optional digits alone still shows a digit.
        FormatCase{0, "##", "0"}, FormatCase{0, "###", "0"},
        // Exact halves round away from zero, also on values that are not exact in binary.
        FormatCase{0.125, "#.00", ".13"}, FormatCase{-0.125, "-#.00", "-.13"},
        FormatCase{2.675, "#.00", "2.68"}, FormatCase{2.5, "##", "3"},
        FormatCase{-2.5, "-##", "-3"}, FormatCase{9.995, "#.00", "10.00"},
        FormatCase{99.96, "##.0", "100.0"}, FormatCase{1.04, "##.0", "1.0"},
        // A negative number shows its sign even when the mask has none.
        FormatCase{-2.5, "##.0", "-2.5"}, FormatCase{-0.98, "#.00", "-.98"},
        FormatCase{-7, "000", "-007"},
        // A value that rounds to zero shows no sign.
        FormatCase{-0.001, "#.00", ".00"}, FormatCase{-0.04, "-##.0", ".0"},
        // '+' shows the sign of positive numbers too.
        FormatCase{3, "+##", "+3"}, FormatCase{-3, "+##", "-3"},
        FormatCase{1234567, "#,###", "1,234,567"}, FormatCase{12.5, "##.0 cm", "12.5 cm"}));

} // namespace
