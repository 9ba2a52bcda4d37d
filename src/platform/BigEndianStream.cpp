/*
 * Encodes and decodes the settings files' binary values most significant byte first. The writer
 * only ever appends to its in-memory array, so a file's bytes are built whole before anything is
 * written. The reader walks its own byte array with a position, and every read first asks Take for
 * the bytes it needs. Once one read runs short, the position sits at the end and every later Take
 * fails, so each read answers 0, false or an empty text until the caller checks Ok().
 */
#include "platform/BigEndianStream.h"

#include <bit>
#include <utility>

void BigEndianWriter::WriteInt32(int32_t value)
{
    // The cast to uint32_t keeps the two's-complement bits, so -1 is written as FF FF FF FF and
    // ReadInt32 turns it back into -1.
    const auto u = uint32_t(value);
    for (int shift = 24; shift >= 0; shift -= 8)
        bytes.append(char((u >> shift) & 0xFFu));
}

void BigEndianWriter::WriteDouble(double value)
{
    // bit_cast copies the double's IEEE 754 bits unchanged; shifting from 56 down to 0 emits the
    // high byte first.
    const auto u = std::bit_cast<uint64_t>(value);
    for (int shift = 56; shift >= 0; shift -= 8)
        bytes.append(char((u >> shift) & 0xFFu));
}

void BigEndianWriter::WriteFlag(bool value)
{
    bytes.append(char(value ? 1 : 0));
}

QByteArray BigEndianWriter::Utf8Prefix(const QString &text, int maxBytes)
{
    QByteArray utf8 = text.toUtf8();
    if (utf8.size() <= maxBytes)
        return utf8;
    // utf8[cut] is in range here because size exceeds maxBytes. Example: "aé" is 61 C3 A9 and
    // maxBytes is 2; A9 is a continuation byte, so cut backs up to 1 and the result is "a".
    qsizetype cut = maxBytes;
    // Continuation bytes are 10xxxxxx; back up to the first byte of the character that would
    // be split, so the cut text is still valid UTF-8.
    while (cut > 0 && (uchar(utf8[cut]) & 0xC0u) == 0x80u)
        --cut;
    utf8.truncate(cut);
    return utf8;
}

void BigEndianWriter::WritePString(const QString &text)
{
    const QByteArray utf8 = Utf8Prefix(text, 255);
    // Utf8Prefix caps the text at 255 bytes, so its size always fits the one unsigned length byte.
    bytes.append(char(uchar(utf8.size())));
    bytes.append(utf8);
}

void BigEndianWriter::WriteBytes(const QByteArray &more)
{
    bytes.append(more);
}

BigEndianReader::BigEndianReader(QByteArray content) : bytes(std::move(content)) {}

bool BigEndianReader::Take(qsizetype count)
{
    // The check compares against the bytes left rather than computing position + count, so a huge
    // count cannot overflow; a negative count also marks the reader short.
    if (shortRead || count < 0 || bytes.size() - position < count) {
        shortRead = true;
        position = bytes.size();
        return false;
    }
    return true;
}

int32_t BigEndianReader::ReadInt32()
{
    if (!Take(4))
        return 0;
    uint32_t u = 0;
    for (int i = 0; i < 4; ++i)
        u = (u << 8) | uchar(bytes[position++]);
    return int32_t(u);
}

double BigEndianReader::ReadDouble()
{
    if (!Take(8))
        return 0.0;
    uint64_t u = 0;
    for (int i = 0; i < 8; ++i)
        u = (u << 8) | uchar(bytes[position++]);
    return std::bit_cast<double>(u);
}

bool BigEndianReader::ReadFlag()
{
    // Any non-zero byte counts as true, as the platform's streams read a Boolean.
    return ReadByte() != 0;
}

uint8_t BigEndianReader::ReadByte()
{
    if (!Take(1))
        return 0;
    return uint8_t(bytes[position++]);
}

QString BigEndianReader::ReadPString()
{
    if (!Take(1))
        return QString();
    // The length byte is read unsigned, so it ranges from 0 to 255; a length of 0 gives an empty
    // text without marking the reader short.
    const qsizetype length = uchar(bytes[position++]);
    if (!Take(length))
        return QString();
    const QString text = QString::fromUtf8(bytes.constData() + position, length);
    position += length;
    return text;
}

void BigEndianReader::Skip(qsizetype count)
{
    if (Take(count))
        position += count;
}

bool BigEndianReader::PeekInt32(int32_t &value) const
{
    // Unlike Take, a peek that lacks four bytes returns false without marking the reader short or
    // moving it.
    if (shortRead || bytes.size() - position < 4)
        return false;
    uint32_t u = 0;
    for (qsizetype i = 0; i < 4; ++i)
        u = (u << 8) | uchar(bytes[position + i]);
    value = int32_t(u);
    return true;
}

void BigEndianReader::SetPosition(qsizetype newPosition)
{
    // A position equal to Size() is allowed and means "at the end"; anything outside 0..Size()
    // marks the reader short, just as a read past the end does.
    if (newPosition < 0 || newPosition > bytes.size()) {
        shortRead = true;
        position = bytes.size();
        return;
    }
    position = newPosition;
}
