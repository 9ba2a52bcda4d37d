#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

// Range checks of the counts and indices read from a patient file: a value outside its range
// refuses the whole file. Each check that fails sets `error` to a sentence naming the key and
// the value, which the patient reader puts into its message.

// True when lowest <= value <= highest; otherwise false with `error` set.
bool CheckRange(const QString &key, int32_t value, int32_t lowest, int32_t highest, QString &error);

// Read1Array that refuses a count greater than the target's length.
bool ReadArrayChecked(const QString &key, std::vector<double> &target, const QStringList &lines,
                      QString &error);

// ReadCrossingTable that refuses a row or column count greater than the table's.
bool ReadCrossingTableChecked(const QString &key, std::vector<std::vector<double>> &table,
                              const QStringList &lines, QString &error);
// FindCrossingTableLine with the same refusal: `line` receives the table's line, unread.
bool FindCrossingTableLineChecked(const QString &key, const std::vector<std::vector<double>> &table,
                                  const QStringList &lines, QString &line, QString &error);
