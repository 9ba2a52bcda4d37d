#pragma once

#include <QByteArray>
#include <QColor>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <QTextStream>
#include <array>
#include <cstdint>
#include <vector>

class KeyWordText;

// The value lines of the patient file: a key, a TAB and the value; colours and lists carry
// further TAB-separated fields. Each writer writes exactly one line ending in "\n". Each reader
// looks its key up in the file's lines (KeyWordText) in the read window
// (gBufferOffset..gBufferNumLines) and takes the first matching line; an absent key gives the
// text "0", the number 0, false or black.

// Row and column counts of every crossing table the file carries (rays 0..72 by points 0..8).
constexpr int32_t kCrossingRows = 73;
constexpr int32_t kCrossingColumns = 9;

// Rows of fixed width in one block: a patient carries two tables per field and per dose point
// (over 1,600 for 16 fields of 50 points), and a row per allocation made opening a file slow.
using CrossingRow = std::array<double, kCrossingColumns>;
using CrossingTable = std::vector<CrossingRow>;

// A table of kCrossingRows rows by kCrossingColumns columns of zeros.
CrossingTable NewCrossingTable();

// TAB, CR and LF in a text value are written as spaces: the format has no escaping and such
// a character would split the line or the file.
void Save1String(const QString &key, const QString &value, QTextStream &out);
void Save1Integer(const QString &key, int32_t value, QTextStream &out);
// The shortest text that reads back as exactly the same Double.
void Save1Float(const QString &key, double value, QTextStream &out);
void Save1Boolean(const QString &key, bool value, QTextStream &out);
// Red, green and blue, 0 to 255, as three fields.
void Save1Color(const QString &key, const QColor &value, QTextStream &out);
// The count, then the first `count` values; a count beyond the list is cut to its length.
void Save1Array(const QString &key, int32_t count, const std::vector<double> &values,
                QTextStream &out);
// The key, "73", "9", then the 657 cells row by row.
void SaveCrossingTable(const QString &key, const CrossingTable &table, QTextStream &out);
// The crossing-index line: the header of a crossing table, then for each cell the decimal
// text of its row immediately followed by that of its column. Written, never read.
void SaveCrossingIndex(const QString &key, QTextStream &out);

// The keys of one section of the file: the section's prefix ("Field3.", "Field3.dosePoint12.")
// and a name, made in one buffer that every call reuses, so that reading a section's many keys
// allocates nothing. A key given out stays valid until the next call.
class SectionKeys
{
public:
    explicit SectionKeys(const QString &prefix);
    // The prefix and `name` (ASCII).
    QStringView operator()(const char *name);
    // The prefix, `name` and the decimal text of `number` ("effFields3").
    QStringView operator()(const char *name, int32_t number);

private:
    QString buffer;
    qsizetype prefixLength;
};

// The readers below tell each look-up to the live AbsentKeyLog (document/AbsentKeyLog.h);
// KeyPresent does not.
QString Read1String(QStringView key, const KeyWordText &lines);
// A number is the whole text of its line after the key, blanks around it aside, in the forms
// every version of the writer wrote ("12.5", ".5", "-0", "1E+02"); Read1Integer takes only a
// whole one. Any other text ("1OO", "9,5", "nan") is no value: the key is told to the log as
// unreadable, lost as if its line were missing, and reads 0 as an absent key does, never as its
// leading digits.
int32_t Read1Integer(QStringView key, const KeyWordText &lines);
// An angle in whole degrees brought into 0..359 by whole turns (a couch at -5 is the couch at
// 355). A number that is no angle (AngleFitsField: 1e300) is unreadable as a text is, lost with
// its key, never the direction its last digits would make.
int32_t Read1Angle(QStringView key, const KeyWordText &lines);
double Read1Float(QStringView key, const KeyWordText &lines);
// True only for the text "true" in any letter case.
bool Read1Boolean(QStringView key, const KeyWordText &lines);
// Missing components read as 0; components are limited to 0..255.
QColor Read1Color(QStringView key, const KeyWordText &lines);
// True when the key's line exists in the read window.
bool KeyPresent(QStringView key, const KeyWordText &lines);

// Fills `target` in place from the first line of the key in the read window: the count in
// field 2, then the values, each a whole field as Read1Float reads a line. A count or a value
// that is no number (or missing before the count's last value) fills nothing and the key is
// told to the log as unreadable. A count below 1, or no line, leaves the target as it was. A count
// beyond the target's length cannot be placed: false, nothing filled, and `count` receives the
// count read. Never resizes the target.
bool Read1Array(QStringView key, std::vector<double> &target, const KeyWordText &lines,
                int32_t *count = nullptr);

// Fills `table` in place from the first crossing-table line of the key in the read window:
// the row and column counts in fields 2 and 3, then the cells row by row (a missing cell reads
// 0). Counts of 0 or below fill nothing; no line leaves the table as it was. A row or column
// count beyond the table's size would address cells outside it: false and nothing filled.
// The same as FindCrossingTableLine followed by FillCrossingTable.
bool ReadCrossingTable(QStringView key, CrossingTable &table, const KeyWordText &lines);

// The checks of ReadCrossingTable without the filling: `line` receives the key's whole line,
// in UTF-8, when it would fill cells of `table`, and is made empty when it would fill none (no
// line, or a count of 0 or below). False, `line` empty, when a count is beyond the table's
// size. Only the two counts are read, not the cells. The line is kept in UTF-8 because a held
// line is almost all ASCII digits: half the memory of its decoded text, and the same TABs and
// numbers when it is decoded again.
bool FindCrossingTableLine(QStringView key, const CrossingTable &table, const KeyWordText &lines,
                           QByteArray &line);
// Fills `table` in place from a line FindCrossingTableLine gave for it, as ReadCrossingTable
// does; an empty line fills nothing.
void FillCrossingTable(const QByteArray &line, CrossingTable &table);

// A cell whose value is still the one the line of FindCrossingTableLine holds, not yet read
// from its text: a quiet NaN with a payload of its own. Arithmetic never makes this bit
// pattern (a NaN it makes carries the payload of an operand), and the calculation never uses a
// stored cell as an operand, so a cell holding it was never written after the mark.
bool IsUnreadCell(double cell);
// Marks every cell the line would fill (rows × columns of its counts) as unread.
void MarkUnreadCells(const QByteArray &line, CrossingTable &table);
// Fills only the cells still marked unread from the line; the others keep what was written
// over the mark. Marking, writing some cells, then this, leaves the table exactly as filling
// it from the line first and writing the same cells afterwards.
void FillUnreadCells(const QByteArray &line, CrossingTable &table);
