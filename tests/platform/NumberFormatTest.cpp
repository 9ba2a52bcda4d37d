#include "platform/NumberFormat.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

namespace {

struct FormatCase
{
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

namespace {

// Magnitudes far outside a dose sheet's (a damaged file's 1e70, a tiny leftover 1e-50) still
// show every digit they have and nothing else.
TEST(MaskFormatterExtremes, FormatsEveryFiniteMagnitudeInFull)
{
    const std::string zeros70(70, '0');
    // DBL_MAX reads back from its 17 shortest digits 17976931348623157 followed by 292 zeros.
    const std::string largest = "17976931348623157" + std::string(292, '0');
    const struct
    {
        double value;
        const char *mask;
        std::string expected;
    } cases[] = {
        {1e70, "###.0", "1" + zeros70 + ".0"},
        {-1e70, "-##", "-1" + zeros70},
        {1.5e300, "#", "15" + std::string(299, '0')},
        {std::numeric_limits<double>::max(), "#", largest},
        {1.25e29, "#,###", "125,000,000,000,000,000,000,000,000,000"},
        // Below half of the last place: zero, and no sign.
        {1e-50, "#.00", ".00"},
        {-1e-50, "-#.00", ".00"},
        {5e-324, "0.0", "0.0"},
        // 5e-8 is exactly half of the seventh place: up, away from zero.
        {5e-8, "#.0000000", ".0000001"},
        {-5e-8, "#.0000000", "-.0000001"},
        {1e-7, "#.0000000", ".0000001"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(FormatNumber(c.value, QString::fromLatin1(c.mask)).toStdString(), c.expected)
            << c.value << " with " << c.mask;
}

TEST(MaskFormatterExtremes, ShowsNotANumberAndInfinityInPlaceOfTheDigits)
{
    const double inf = std::numeric_limits<double>::infinity();
    const struct
    {
        double value;
        const char *mask;
        const char *expected;
    } cases[] = {
        {std::numeric_limits<double>::quiet_NaN(), "##.0 cm", "NaN cm"},
        {-std::numeric_limits<double>::quiet_NaN(), "-##.0", "NaN"},
        {inf, "###.0", "INF"},
        {-inf, "##.0", "-INF"},
        {-inf, "-##.0 cGy", "-INF cGy"},
        {inf, "+##", "+INF"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(FormatNumber(c.value, QString::fromLatin1(c.mask)),
                  QString::fromLatin1(c.expected))
            << c.value << " with " << c.mask;
}

// A value the user typed or a file gave is shown with every digit it was given, up to six
// decimals: a typed jaw held at a limit never reads as the limit.
TEST(MaskShowingValue, AddsTheDecimalsTheValueWasGivenWith)
{
    const struct
    {
        double value;
        const char *mask;
        const char *shown; // value through the mask returned
    } cases[] = {
        {25.0, "-##.0", "25.0"},
        {16.3001, "-##.0", "16.3001"},
        {-2.05, "-##.0", "-2.05"},
        {3.25, "##", "3.25"},
        {40.0, "##", "40"},
        // More digits than six decimals hold: six decimals.
        {16.30000001, "-##.0", "16.300000"},
        {1.0 / 3.0, "0.0", "0.333333"},
        // Not a number: the mask as it stands.
        {std::numeric_limits<double>::quiet_NaN(), "-##.0", "NaN"},
    };
    for (const auto &c : cases) {
        const QString mask = MaskShowingValue(c.value, QString::fromLatin1(c.mask));
        EXPECT_EQ(FormatNumber(c.value, mask), QString::fromLatin1(c.shown))
            << c.value << " with " << c.mask;
    }
}

} // namespace
