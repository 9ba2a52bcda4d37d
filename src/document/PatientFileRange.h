#pragma once

#include "document/PatientFileValues.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <cstdint>
#include <vector>

class KeyWordText;

// Range checks of the counts and indices read from a patient file: a value outside its range
// refuses the whole file. Each check that fails sets `error` to a sentence naming the key and
// the value, which the patient reader puts into its message.

// True when lowest <= value <= highest; otherwise false with `error` set.
bool CheckRange(QStringView key, int32_t value, int32_t lowest, int32_t highest, QString &error);

// Read1Array that refuses a count greater than the target's length.
bool ReadArrayChecked(QStringView key, std::vector<double> &target, const KeyWordText &lines,
                      QString &error);

// ReadCrossingTable that refuses a row or column count greater than the table's.
bool ReadCrossingTableChecked(QStringView key, CrossingTable &table, const KeyWordText &lines,
                              QString &error);
// FindCrossingTableLine with the same refusal: `line` receives the table's line (UTF-8), unread.
bool FindCrossingTableLineChecked(QStringView key, const CrossingTable &table,
                                  const KeyWordText &lines, QByteArray &line, QString &error);
