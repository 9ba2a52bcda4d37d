// A message quotes a bounded piece of its input, on one line.

#include "platform/QuotedInput.h"

#include <gtest/gtest.h>

namespace {

TEST(QuotedInput, KeepsShortTextAndCutsLongTextWithAnEllipsis)
{
    const QString ellipsis(QChar(0x2026));
    struct Case
    {
        QString in, out;
    } const cases[] = {
        {QString(), QString()},
        {QStringLiteral("VekPatient2"), QStringLiteral("VekPatient2")},
        {QString(80, u'x'), QString(80, u'x')},
        {QString(81, u'x'), QString(80, u'x') + ellipsis},
        // Line breaks and TABs of the input would break the message's own lines.
        {QStringLiteral("a\tb\r\nc"), QStringLiteral("a b  c")},
        // A cut between the halves of a pair drops the whole character.
        {QString(79, u'x') + QStringLiteral("\U0001F600yz"), QString(79, u'x') + ellipsis},
    };
    for (const Case &c : cases)
        EXPECT_EQ(QuoteInput(c.in), c.out) << c.in.left(100).toStdString();
}

TEST(QuotedInput, QuotesOnlyTheStartOfAHugeLine)
{
    // 50 million characters, as a patient file of one very long first line gives.
    const QString line(50'000'000, u'A');
    const QString quote = QuoteInput(line);
    EXPECT_EQ(quote.size(), 81);
    EXPECT_TRUE(quote.endsWith(QChar(0x2026)));
}

} // namespace
