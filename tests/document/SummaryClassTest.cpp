/*
 * Checks that Init clears the summary's texts and its valid flag but leaves the stored lengths as
 * they were, until CalcLengths recounts them from the texts.
 */
#include "document/SummaryClass.h"

#include <gtest/gtest.h>

namespace {

TEST(SummaryRecord, InitEmptiesTextsButKeepsLengthsUntilCalcLengths)
{
    SummaryClass summary;
    summary.line1 = QStringLiteral("6 MV photons, 10.0 x 10.0 cm.");
    // The dash is one character but three UTF-8 bytes, so LenRx counts 24 here where a byte count
    // would give 26.
    summary.Rx = QString::fromUtf8("200 cGy at 10 cm — 100%.");
    summary.valid = true;
    summary.CalcLengths();
    EXPECT_EQ(summary.len1, 29);
    EXPECT_EQ(summary.LenRx, 24); // characters, not UTF-8 bytes
    EXPECT_EQ(summary.lenSetup, 0);

    summary.Init();
    EXPECT_TRUE(summary.line1.isEmpty() && summary.Rx.isEmpty());
    EXPECT_FALSE(summary.valid);
    EXPECT_EQ(summary.len1, 29);
    summary.CalcLengths();
    EXPECT_EQ(summary.len1, 0);
    EXPECT_EQ(summary.LenRx, 0);
}

} // namespace
