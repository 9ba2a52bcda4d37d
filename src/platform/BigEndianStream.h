#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>

// The settings files' binary form: whole numbers as signed 32-bit and floating-point numbers
// as IEEE 754 doubles, both most significant byte first; a flag as one byte (1 true, 0 false);
// a string as one unsigned length byte followed by that many bytes of UTF-8 text.

// Builds the bytes of a settings file in memory, so the file itself is written in one piece.
class BigEndianWriter
{
public:
    void WriteInt32(int32_t value);
    void WriteDouble(double value);
    void WriteFlag(bool value);
    // A string longer than 255 bytes cannot be described by its length byte; it is cut at the
    // last whole UTF-8 character that fits, so the file stays readable.
    void WritePString(const QString &text);
    void WriteBytes(const QByteArray &bytes);

    const QByteArray &Bytes() const { return bytes; }

    // The UTF-8 bytes of text, cut at a character boundary to at most maxBytes.
    static QByteArray Utf8Prefix(const QString &text, int maxBytes);

private:
    QByteArray bytes;
};

// Reads the same form from bytes already in memory. Reading past the end never touches memory
// outside the bytes: it answers 0, false or an empty text and marks the reader as short, so a
// caller checks Ok() once after reading a whole record.
class BigEndianReader
{
public:
    explicit BigEndianReader(QByteArray bytes);

    int32_t ReadInt32();
    double ReadDouble();
    bool ReadFlag();
    // The byte a flag is written in, unread as a flag: a file holds 0 or 1 there.
    uint8_t ReadByte();
    QString ReadPString();
    void Skip(qsizetype count);

    // Reads the Int32 at the current position without moving past it.
    bool PeekInt32(int32_t &value) const;

    qsizetype Position() const { return position; }
    void SetPosition(qsizetype newPosition);
    qsizetype Size() const { return bytes.size(); }

    // False once any read ran past the end.
    bool Ok() const { return !shortRead; }

private:
    // True when count more bytes are available; otherwise marks the reader short.
    bool Take(qsizetype count);

    QByteArray bytes;
    qsizetype position = 0;
    bool shortRead = false;
};
