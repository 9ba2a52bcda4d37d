#include "platform/NumberParse.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace {

struct ValCase {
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

INSTANTIATE_TEST_SUITE_P(
    Texts, NumberReader,
    ::testing::Values(ValCase{"12.5abc", 12.5}, ValCase{"abc", 0}, ValCase{"", 0},
                      ValCase{"-3", -3}, ValCase{"1,5", 1}, ValCase{"  42", 42},
                      ValCase{"+7.25", 7.25}, ValCase{".5", 0.5}, ValCase{"5.", 5},
                      ValCase{"-", 0}, ValCase{".", 0}, ValCase{"1.2.3", 1.2},
                      ValCase{"1e3", 1000}, ValCase{"2.5E-1x", 0.25}, ValCase{"2e", 2},
                      ValCase{"3e+", 3}, ValCase{"12 34", 12}));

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
