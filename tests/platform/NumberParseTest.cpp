#include "platform/NumberParse.h"

#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <limits>
#include <locale.h>
#include <stdlib.h>

namespace {

struct ValCase
{
    const char *text;
    double expected;
};

class NumberReader : public ::testing::TestWithParam<ValCase>
{
};

TEST_P(NumberReader, ReadsTheLongestNumericPrefix)
{
    const ValCase &c = GetParam();
    EXPECT_DOUBLE_EQ(Val(QString::fromUtf8(c.text)), c.expected) << c.text;
}

INSTANTIATE_TEST_SUITE_P(Texts, NumberReader,
                         ::testing::Values(ValCase{"12.5abc", 12.5}, ValCase{"abc", 0},
                                           ValCase{"", 0}, ValCase{"-3", -3}, ValCase{"1,5", 1},
                                           ValCase{"  42", 42}, ValCase{"+7.25", 7.25},
                                           ValCase{".5", 0.5}, ValCase{"5.", 5}, ValCase{"-", 0},
                                           ValCase{".", 0}, ValCase{"1.2.3", 1.2},
                                           ValCase{"1e3", 1000}, ValCase{"2.5E-1x", 0.25},
                                           ValCase{"2e", 2}, ValCase{"3e+", 3},
                                           ValCase{"12 34", 12}));

// The number Val reads is, bit for bit, what the C library's strtod makes of the numeric
// prefix in the C locale: halfway cases, long mantissas, the largest and smallest doubles,
// results too large (infinity) or too small (0 or subnormal) for a double, signs and zeros.
TEST(NumberReaderBits, EqualsStrtodOfTheNumericPrefix)
{
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
    const std::pair<const char *, const char *> cases[] = {
        {"0.1", "0.1"},
        {"+0.1x", "+0.1"},
        {"-0", "-0"},
        {"+0.0", "+0.0"},
        {"9007199254740993", "9007199254740993"},
        {"0.1000000000000000055511151231257827021181583404541015625", nullptr},
        {"2.2250738585072011e-308", nullptr},
        {"2.2250738585072014e-308", nullptr},
        {"4.9406564584124654e-324", nullptr},
        {"2.4703282292062327e-324", nullptr},
        {"2.4703282292062328e-324", nullptr},
        {"1e-400", nullptr},
        {"-1e-400", nullptr},
        {"1.7976931348623157e308", nullptr},
        {"1.7976931348623158e308", nullptr},
        {"1.7976931348623159e308", nullptr},
        {"1e400", nullptr},
        {"-1e400", nullptr},
        {"123456789012345678901234567890.5e-10", nullptr},
        {"00000000000000000000000000000000000001.25", nullptr},
        {"1.00000000000000011102230246251565404236316680908203125", nullptr},
        {"1.000000000000000111022302462515654042363166809082031250001", nullptr},
        {"12.5e+2 rest", "12.5e+2"},
        // Longer than any number a file holds in practice.
        {"-0.000000000000000000000000000000000000000000000000000000000000000000000000000000000"
         "000000000000000000000000123456789012345678901234567890123456789e+105x",
         "-0.000000000000000000000000000000000000000000000000000000000000000000000000000000000"
         "000000000000000000000000123456789012345678901234567890123456789e+105"},
        {"97.3\t1", "97.3"},
    };
    for (const auto &[text, prefix] : cases) {
        const double expected = strtod_l(prefix ? prefix : text, nullptr, cLocale);
        const double read = Val(QString::fromUtf8(text));
        EXPECT_EQ(std::memcmp(&read, &expected, sizeof read), 0)
            << text << ": " << read << " instead of " << expected;
        // The same number read from a view into the middle of a longer text.
        const QString padded = QStringLiteral("key\t") + QString::fromUtf8(text) + "\tnext";
        const double fromView = Val(QStringView(padded).mid(4, padded.size() - 9));
        EXPECT_EQ(std::memcmp(&fromView, &expected, sizeof fromView), 0) << text;
    }
}

// A text counts as a number only when all of it is one: a dynamic-wedge angle, a preference
// field and a printer set-up length are refused, not read as their prefix or as 0. Blanks around
// the number (a line end, a no-break space) are no part of it.
TEST(WholeNumberCheck, AcceptsOnlyATextThatIsOneFiniteNumber)
{
    struct Case
    {
        const char *text;
        bool accepted;
        double value;
    } const cases[] = {
        {"45", true, 45.0},
        {" 12.5 ", true, 12.5},
        {"-3", true, -3.0},
        {"+.5", true, 0.5},
        {"5.", true, 5.0},
        {"1e3", true, 1000.0},
        {"2.5E-1", true, 0.25},
        {"\n30\t", true, 30.0},
        {"\xC2\xA0+7", true, 7.0},
        {"", false, 0.0},
        {"   ", false, 0.0},
        {"none", false, 0.0},
        {"12.5abc", false, 0.0},
        {"1,5", false, 0.0},
        {"1.2.3", false, 0.0},
        {"12 34", false, 0.0},
        {"2e", false, 0.0},
        {"3e+", false, 0.0},
        {"-", false, 0.0},
        {".", false, 0.0},
        {"inf", false, 0.0},
        {"nan", false, 0.0},
        {"0x10", false, 0.0},
        {"1e400", false, HUGE_VAL},
        {"-1e400", false, -HUGE_VAL},
    };
    for (const Case &c : cases) {
        double value = 99.0;
        EXPECT_EQ(ReadWholeNumber(QString::fromUtf8(c.text), value), c.accepted) << c.text;
        EXPECT_EQ(value, c.value) << c.text;
    }
}

TEST(SaturatingInt32, ClampsAndMapsNaNToZero)
{
    EXPECT_EQ(ToInt32(3e9), std::numeric_limits<int32_t>::max());
    EXPECT_EQ(ToInt32(-3e9), std::numeric_limits<int32_t>::min());
    EXPECT_EQ(ToInt32(std::nan("")), 0);
    EXPECT_EQ(ToInt32(std::numeric_limits<double>::infinity()),
              std::numeric_limits<int32_t>::max());
    EXPECT_EQ(ToInt32(2.9), 2);
    EXPECT_EQ(ToInt32(-2.9), -2);
}

} // namespace
