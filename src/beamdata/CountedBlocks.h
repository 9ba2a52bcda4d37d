#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>
#include <cstdint>
#include <vector>

class KeyWordIndex;

// Reads the counted blocks of one beam-data file (the tables, profiles and lists whose size a
// count in the same file gives) and notes every place where the file holds less than its counts
// ask for: a line that is missing, a line that ends before its last value, a value that is not
// a number. A file cut short this way would otherwise read as zeros, and the MUs computed from
// those zeros look valid. Each note names the key and the line (numbered from 1, as an editor
// shows it), so whoever manages the beam data can find the place. A record read with notes must
// not be used.
//
// Values are read as the keyword look-ups read them (Val of the field, the first matching line
// of the read window), straight from the line: a cell costs no text of its own.
class CountedBlockReader
{
public:
    // `lines` with the read window set over the file; the key-word index of the innermost scope
    // on them, when there is one, answers the look-ups and gives each line's number in its file
    // (line i is line i + 1 without one).
    explicit CountedBlockReader(const QStringList &lines);

    const QStringList &Lines() const { return lines; }

    // The line of `key`, which the count `countKey` (of value `count`) requires to hold values in
    // fields firstField..lastField: -1, noted, when the file has no such line; noted when the
    // line ends before lastField. When lastField < firstField the count asks for nothing and the
    // line is only looked up.
    int32_t Line(const QString &key, int32_t firstField, int32_t lastField, const QString &countKey,
                 int32_t count);

    // The line of `key` when the file has one (-1 when not, which is not noted): a line the file
    // may leave out, but which must hold fields firstField..lastField when it is there.
    int32_t OptionalLine(const QString &key, int32_t firstField, int32_t lastField);

    // The value of field `field` of line `line` (Val of its text). A field that does not begin
    // with a number is noted (once for its line). Line -1 reads 0 and is not noted again: its
    // absence was.
    double Number(int32_t line, int32_t field);
    // The same for a value the file may leave out: an empty or absent field reads 0 quietly.
    double OptionalNumber(int32_t line, int32_t field);
    // The text of field `field` of line `line`: empty when the line has no such field, "0" for
    // line -1, as an absent key reads.
    QString Text(int32_t line, int32_t field) const;

    // What was noted, in the order the file was read; empty when every counted block was whole.
    const QStringList &Problems() const { return problems; }
    bool Whole() const { return problems.isEmpty(); }

private:
    QStringView FieldView(int32_t line, int32_t field) const;
    int32_t FieldCount(int32_t line) const;
    // Notes `problem` about `line` unless that line already has a note.
    void Note(int32_t line, const QString &problem);
    // The line's key and number as the notes name it: "row5 (line 84)".
    QString Where(int32_t line) const;

    const QStringList &lines;
    const KeyWordIndex *index;
    QStringList problems;
    std::vector<int32_t> notedLines;
};
