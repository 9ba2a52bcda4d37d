#pragma once
// Multileaf-collimator leaf files written by the planning system: lines of a key, "=" and a
// value giving, for one or several fields, the tip position of every leaf of banks A and B in
// cm in the isocentre plane. Read only; a file is parsed into fresh values and applied by the
// caller only when accepted.
//
// A key is the text before the first "=", compared without regard to letter case and not
// trimmed (every key ends in one blank); the value runs to a second "=" if there is one. Field
// k's keys are looked up from its ("k+1"-th) "Field " line up to the next "Field " line.

#include "platform/FileLimits.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

// What an MLC file can hold: at most 500 fields (one per segment of a plan, which has some
// dozens), each a "Field " line, 2 x 120 leaf lines and some twenty others: 150 000 lines.
// Its lines ("Leaf 120B = -20.00" has 18 characters) stay well within 56 bytes on average:
// 8 MiB.
inline constexpr FileLimits kMLCFileLimits{"an MLC file", qint64(8) << 20, 150000};

// Reads the MLC file at `path` as lines (SplitFileLines of BlockFile.h). A file that cannot be
// read, or is beyond kMLCFileLimits, is refused with a message naming it and the cause: false,
// `lines` untouched.
bool ReadMLCFileLines(const QString &path, QStringList &lines);

// The value of the first line at or after `start` whose key equals `key`; empty when none.
QString GetKeywordFileValue(const QStringList &lines, const QString &key, const QString &delimiter,
                            int32_t start, int32_t end = -1);
// The line holding the `occurrence`-th (from 0) line of `key`; 0 when there are not that many.
int32_t GetMLCFieldOffset(const QStringList &lines, const QString &key, const QString &delimiter,
                          int32_t occurrence);

// The header of an MLC file and its fields' names.
struct MLCFileHeader
{
    QString fileRev;        // "File Rev "
    QString patientName;    // "Last Name, First Name" (the last name alone when they agree)
    QString patientID;      // "Patient ID "
    int32_t numFields = 1;  // "Number of Fields ", at most the "Field " lines (1 without any)
    QStringList fieldNames; // one per field, in file order, when there are 2 or more
};
MLCFileHeader ReadMLCHeader(const QStringList &lines);

// One field of the file as a block polygon.
struct MLCFieldShape
{
    int32_t numLeaves = 0;    // 80 or 120
    std::vector<double> x, y; // cm, block frame: down bank A (x = A), back up bank B (x = -B)
    QString fieldLabel;       // "Field ", empty when absent
    bool hasGantry = false;   // "Gantry " present with a number
    int32_t gantryAngle = 0;  // whole degrees, brought into 0..359
    bool hasCollimator = false;
    int32_t collimatorAngle = 0;
};

// The largest leaf position accepted, cm from the axis: the leaves' band is 40 cm long and
// no leaf of these collimators travels further out than 20 cm.
constexpr double kMaxLeafPosition = 20.0;

// Reads field `fieldNumber` (from 0) of the file. Accepted only when the leaf count ("Number
// of Leaves ", else the "Leaf" lines per field) is 80 or 120 and every leaf of both banks is
// present in that field's lines, a finite number within +-20 cm, and leaves no overlap with
// its partner (A + B not below 0). Otherwise false with `error` ("File not recognized " and
// the reason) and `shape` untouched.
bool ReadMLCField(const QStringList &lines, int32_t fieldNumber, MLCFieldShape &shape,
                  QString &error);
