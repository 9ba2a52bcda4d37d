#pragma once

// How a failing test prints a look-up outside the beam data.

#include "beamdata/OutOfData.h"

#include <ostream>

inline void PrintTo(const OutOfDataEntry &entry, std::ostream *os)
{
    *os << OutOfDataWarning(entry).toStdString();
}
