/*
 * Checks the text-decoding helpers: Mac Roman and Latin-1 bytes map to the expected characters,
 * UTF-8 loses its byte order mark, and line splitting treats CR LF, CR and LF alike.
 */
#include "platform/TextDecoding.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace {

TEST(TextDecoding, MacRomanUpperHalfDecodes)
{
    // 0x8E e-acute, 0xA1 degree sign, 0xB5 micro sign, 0xD0 en dash in Mac Roman.
    QByteArray bytes("Gantry 90\xA1 \x8E\xB5\xD0");
    EXPECT_EQ(DecodeMacRoman(bytes), QString::fromUtf8("Gantry 90° éµ–"));
}

TEST(TextDecoding, Latin1DecodesEveryByte)
{
    EXPECT_EQ(DecodeLatin1(QByteArray("M\xFCller \xB0")), QString::fromUtf8("Müller °"));
}

TEST(TextDecoding, Utf8DropsByteOrderMark)
{
    EXPECT_EQ(DecodeUtf8(QByteArray("\xEF\xBB\xBFJos\xC3\xA9")), QString::fromUtf8("José"));
}

TEST(TextDecoding, SplitsLinesOfEveryPlatform)
{
    // A final line break adds no empty last line, though an inner blank line is kept.
    EXPECT_EQ(SplitLines(QStringLiteral("a\r\nb\rc\nd\n")),
              (QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"),
                           QStringLiteral("d")}));
    EXPECT_EQ(SplitLines(QStringLiteral("a\n\nb")),
              (QStringList{QStringLiteral("a"), QString(), QStringLiteral("b")}));
    // Empty input gives no lines, not one empty line.
    EXPECT_TRUE(SplitLines(QString()).isEmpty());
}

} // namespace
