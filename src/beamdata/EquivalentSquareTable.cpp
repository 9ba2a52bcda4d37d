#include "beamdata/EquivalentSquareTable.h"

#include "beamdata/KeyWordValues.h"
#include "core/Globals.h"

#include <algorithm>

void LoadEqsqrTable(const QStringList &lines, const QString &digest)
{
    gEqSqrCheckSum = digest;
    const int32_t columns = std::max(KeyWhole(lines, QStringLiteral("numColumns"), 2), 0);
    const int32_t rows = std::max(KeyWhole(lines, QStringLiteral("numRows"), 2), 0);
    std::vector<std::vector<double>> table(size_t(rows) + 1,
                                           std::vector<double>(size_t(columns) + 1, 0.0));
    for (int32_t j = 1; j <= columns; ++j)
        table[0][size_t(j)] = KeyNumber(lines, QStringLiteral("fieldSize"), j + 2);
    for (int32_t i = 1; i <= rows; ++i) {
        const QString key = NumberedKey(QStringLiteral("row"), i);
        table[size_t(i)][0] = KeyNumber(lines, key, 2);
        for (int32_t j = 1; j <= columns; ++j)
            table[size_t(i)][size_t(j)] = KeyNumber(lines, key, j + 2);
    }
    gEqSqrColumns = columns;
    gEqSqrRows = rows;
    gEqSqrTable = std::move(table);
}
