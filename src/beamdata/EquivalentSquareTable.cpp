/*
 * Builds an equivalent-square grid from the file's counts and fills it through a
 * CountedBlockReader; the global table changes only when the reader reports every counted line
 * whole, otherwise its notes go to `problems`.
 */
#include "beamdata/EquivalentSquareTable.h"

#include "beamdata/CountedBlocks.h"
#include "beamdata/KeyWordValues.h"
#include "core/TreatmentUnitsState.h"

#include <algorithm>

bool LoadEqsqrTable(const QStringList &lines, const QString &digest, QStringList &problems)
{
    // Clamped so the size_t conversions below cannot wrap; a negative count leaves only the header
    // row or column.
    const int32_t columns = std::max(KeyWhole(lines, QStringLiteral("numColumns"), 2), 0);
    const int32_t rows = std::max(KeyWhole(lines, QStringLiteral("numRows"), 2), 0);
    // Row 0 and column 0 hold field sizes: with 3 rows and 4 columns the grid is 4 rows of 5
    // cells.
    std::vector<std::vector<double>> table(size_t(rows) + 1,
                                           std::vector<double>(size_t(columns) + 1, 0.0));
    CountedBlockReader file(lines);
    const QString columnsKey = QStringLiteral("numColumns");
    const int32_t fieldSizeLine =
        file.Line(QStringLiteral("fieldSize"), 3, columns + 2, columnsKey, columns);
    for (int32_t j = 1; j <= columns; ++j)
        table[0][size_t(j)] = file.Number(fieldSizeLine, j + 2);
    for (int32_t i = 1; i <= rows; ++i) {
        // The row's own field size in field 2, then one equivalent square per column.
        const int32_t line = file.Line(NumberedKey(QStringLiteral("row"), i), 2, columns + 2,
                                       QStringLiteral("numRows"), rows);
        table[size_t(i)][0] = file.Number(line, 2);
        for (int32_t j = 1; j <= columns; ++j)
            table[size_t(i)][size_t(j)] = file.Number(line, j + 2);
    }
    if (!file.Whole()) {
        problems << file.Problems();
        return false;
    }
    // Set only after the check, so the digest, counts and table all come from this same file.
    gEqSqrCheckSum = digest;
    gEqSqrColumns = columns;
    gEqSqrRows = rows;
    gEqSqrTable = std::move(table);
    return true;
}
