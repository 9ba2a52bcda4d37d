#pragma once

#include <QString>
#include <QStringList>

// Reads an equivalent-square table file (type "eqsqrtable") into gEqSqrTable, gEqSqrRows,
// gEqSqrColumns and keeps `digest` in gEqSqrCheckSum. Row 0 from column 1 holds the column
// field sizes ("fieldSize" fields 3..N+2), column 0 from row 1 the row field sizes (field 2 of
// row1..rowM), the other cells the equivalent squares (cm). A later table file replaces the
// earlier one whole. A negative count is taken as 0. A table cut short (a line missing, a line
// ending before its last value, a value that is not a number) changes nothing: false, with each
// place, naming its key and line, appended to `problems`.
bool LoadEqsqrTable(const QStringList &lines, const QString &digest, QStringList &problems);
