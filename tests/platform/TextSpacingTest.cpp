// The blanks of joined sentences put right, and nothing else touched.

#include "platform/TextSpacing.h"

#include <gtest/gtest.h>

namespace {

TEST(TextSpacing, PutsTheBlanksOfJoinedSentencesRight)
{
    struct Case
    {
        const char *in, *out;
    } const cases[] = {
        {"dose at  a depth of 2.5 cm", "dose at a depth of 2.5 cm"},
        {"defined at isocenter . ", "defined at isocenter."},
        {"Field #: 1 , Orientation", "Field #: 1, Orientation"},
        {"tray T,  dose rate R. ", "tray T, dose rate R."},
        {"( f=.98 )", "(f=.98)"},
        {"  leading and trailing  ", "leading and trailing"},
        // A decimal point keeps the blank before it: ".5 cm" is a number.
        {"bolus = .5 cm", "bolus = .5 cm"},
        {"x .985 = .400", "x .985 = .400"},
        // Line breaks stay; each line is put right on its own.
        {"WARNINGS for field 1: \nno tray  .\n", "WARNINGS for field 1:\nno tray.\n"},
        {"", ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(TidySpacing(QString::fromUtf8(c.in)), QString::fromUtf8(c.out)) << c.in;
}

} // namespace
