/*
 * Wraps the patient file readers so that a count outside its range becomes false plus an error
 * sentence. Each wrapper leaves the reading itself to PatientFileValues and writes `error` only
 * when that reader fails.
 */
#include "document/PatientFileRange.h"

#include "document/PatientFileValues.h"

bool CheckRange(QStringView key, int32_t value, int32_t lowest, int32_t highest, QString &error)
{
    if (value >= lowest && value <= highest)
        return true;
    // Both bounds are inclusive. A value of 17 with the range 1 to 16 gives "<key> is 17; it must
    // lie between 1 and 16."
    error = QStringLiteral("%1 is %2; it must lie between %3 and %4.")
                .arg(key)
                .arg(value)
                .arg(lowest)
                .arg(highest);
    return false;
}

bool ReadArrayChecked(QStringView key, std::vector<double> &target, const KeyWordText &lines,
                      QString &error)
{
    int32_t count = 0;
    if (Read1Array(key, target, lines, &count))
        return true;
    // Read1Array fails only when its count exceeds the target's length, and it has then set
    // `count`, so the message states the count the line gave.
    error = QStringLiteral("%1 holds %2 values; it can hold at most %3.")
                .arg(key)
                .arg(count)
                .arg(target.size());
    return false;
}

namespace {

QString CrossingTableTooLarge(QStringView key)
{
    return QStringLiteral("%1 declares more than %2 rows or %3 columns.")
        .arg(key)
        .arg(kCrossingRows)
        .arg(kCrossingColumns);
}

} // namespace

bool ReadCrossingTableChecked(QStringView key, CrossingTable &table, const KeyWordText &lines,
                              QString &error)
{
    if (ReadCrossingTable(key, table, lines))
        return true;
    error = CrossingTableTooLarge(key);
    return false;
}

bool FindCrossingTableLineChecked(QStringView key, const CrossingTable &table,
                                  const KeyWordText &lines, QByteArray &line, QString &error)
{
    if (FindCrossingTableLine(key, table, lines, line))
        return true;
    error = CrossingTableTooLarge(key);
    return false;
}
