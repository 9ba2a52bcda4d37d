/*
 * Checks the big-endian writer and reader: the byte layout of 32-bit integers, doubles, one-byte
 * flags and strings prefixed by a length byte, round trips, how long strings are cut, and how
 * reads past the end are marked. The reader keeps a position and an Ok flag. A read that runs
 * short clears the flag and yields zero, false or an empty string.
 */
#include "platform/BigEndianStream.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(BigEndianStream, WritesMostSignificantByteFirst)
{
    BigEndianWriter w;
    w.WriteInt32(120);
    w.WriteInt32(-2);
    w.WriteDouble(180.0); // 1.40625 * 2^7: sign 0, exponent 1023 + 7 = 0x406, fraction 0x68
    w.WriteFlag(true);
    w.WriteFlag(false);
    // "none" is written as a length byte 04 followed by its four bytes. An empty string is a
    // single 00 byte.
    w.WritePString(QStringLiteral("none"));
    w.WritePString(QString());
    EXPECT_EQ(w.Bytes(), QByteArray::fromHex("00000078"
                                             "fffffffe"
                                             "4066800000000000"
                                             "01"
                                             "00"
                                             "046e6f6e65"
                                             "00"));
}

TEST(BigEndianStream, ReadsBackWhatWasWritten)
{
    BigEndianWriter w;
    w.WriteInt32(INT32_MIN);
    w.WriteDouble(-0.001);
    w.WriteFlag(true);
    // é takes two bytes, so this string is 13 characters in 14 bytes.
    w.WritePString(QStringLiteral("Radiothérapie"));
    BigEndianReader r(w.Bytes());
    EXPECT_EQ(r.ReadInt32(), INT32_MIN);
    EXPECT_EQ(r.ReadDouble(), -0.001);
    EXPECT_TRUE(r.ReadFlag());
    EXPECT_EQ(r.ReadPString(), QStringLiteral("Radiothérapie"));
    EXPECT_TRUE(r.Ok());
    // All 28 bytes were consumed: 4 for the integer, 8 for the double, 1 for the flag, and 15 for
    // the string with its length byte.
    EXPECT_EQ(r.Position(), r.Size());
}

// The length fits in one byte, so no more than 255 bytes of text are written.
TEST(BigEndianStream, StringsLongerThan255BytesAreCutAtACharacterBoundary)
{
    struct Case
    {
        QString text;
        int expectedBytes;
    } cases[] = {
        {QString(255, u'a'), 255},
        {QString(256, u'a'), 255},
        // é is 2 bytes: 128 of them are 256 bytes; the 128th would be split at 255.
        {QString(128, QChar(0xE9)), 254},
        // The euro sign is 3 bytes: 85 of them are 255 bytes and fit.
        {QString(85, QChar(0x20AC)), 255},
        {QString(86, QChar(0x20AC)), 255},
    };
    for (const Case &c : cases) {
        BigEndianWriter w;
        w.WritePString(c.text);
        // The output holds one length byte plus the bytes that were kept. For example, 86 euro
        // signs are 258 bytes and are cut to 85 characters, or 255 bytes.
        ASSERT_EQ(w.Bytes().size(), 1 + c.expectedBytes);
        EXPECT_EQ(uchar(w.Bytes()[0]), c.expectedBytes);
        BigEndianReader r(w.Bytes());
        const QString back = r.ReadPString();
        // The text read back is a prefix of the original, so no character was split or replaced.
        EXPECT_TRUE(c.text.startsWith(back));
        EXPECT_EQ(back.toUtf8().size(), c.expectedBytes);
    }
}

TEST(BigEndianStream, ReadingPastTheEndIsMarkedAndHarmless)
{
    BigEndianReader r(QByteArray::fromHex("000000"));
    int32_t peeked = 7;
    // A peek at only three bytes fails and leaves the target as it was.
    EXPECT_FALSE(r.PeekInt32(peeked));
    EXPECT_EQ(peeked, 7);
    // Once the data runs short, every later read returns zero or false, and Ok stays cleared.
    EXPECT_EQ(r.ReadInt32(), 0);
    EXPECT_FALSE(r.Ok());
    EXPECT_EQ(r.ReadDouble(), 0.0);
    EXPECT_FALSE(r.ReadFlag());

    // A length byte that promises more than is there.
    BigEndianReader s(QByteArray::fromHex("0561"));
    // The length byte promises 5 bytes but only one follows. The result is empty, not the partial
    // "a".
    EXPECT_TRUE(s.ReadPString().isEmpty());
    EXPECT_FALSE(s.Ok());

    BigEndianReader t(QByteArray::fromHex("0000007b01"));
    ASSERT_TRUE(t.PeekInt32(peeked));
    EXPECT_EQ(peeked, 123);
    // Peeking does not advance the position.
    EXPECT_EQ(t.Position(), 0);
    // Skipping 5 bytes reaches the end exactly, so Ok holds. One more byte goes past the end and
    // clears it.
    t.Skip(5);
    EXPECT_TRUE(t.Ok());
    t.Skip(1);
    EXPECT_FALSE(t.Ok());
}

} // namespace
