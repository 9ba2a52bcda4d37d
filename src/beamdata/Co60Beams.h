#pragma once

#include <QDateTime>
#include <QStringList>
#include <cstdint>
#include <memory>

class BeamClass;
class CountedBlockReader;

// Reads the cobalt-60 keywords of a beam file into `beam` (after the common keywords): the
// half-life and calibration date with the one decayed dose rate, the photon keywords the two
// readers share, trays, miscellaneous modifiers, wedges (name, factor row, maximum field and
// angle only), the depth-dose tables without zero-field extrapolation, and the off-axis
// profiles. The rate is decayed to the moment of the call (CurrentInstant, platform/WallClock.h).
// Counted blocks are read through `file`, which notes where they are cut short. A null beam does
// nothing.
void AddNewCo60Beam(const std::shared_ptr<BeamClass> &beam, CountedBlockReader &file);

// Dose rate (cGy/min) of a source calibrated at `calibFactor` cGy/min at 12:00:00 local time on
// calibYear-calibMonth-calibDay, decayed to `loadInstant` with the half-life `halfLife` (years
// of 365.25 days) and the decay constant 0.693 / half-life. A calibration after the instant
// gives more than calibFactor. 0 when the half-life is not positive or the date does not exist,
// since no decay can be worked out then.
double CalcCo60DoseRate(double calibFactor, double halfLife, int32_t calibYear, int32_t calibMonth,
                        int32_t calibDay, const QDateTime &loadInstant);

// The noon of the calibration day in local time; invalid when the date does not exist.
QDateTime Co60CalibrationInstant(int32_t calibYear, int32_t calibMonth, int32_t calibDay);

// Whether the beam's dose rates are named after the output of the moment its data were loaded:
// a cobalt-60 beam, whose one rate is its decayed dose rate ("158.9 cGy/min"). Such a name names
// no rate of the same beam loaded on another day, and the rate enters the MU as factor 1: the
// decay reaches the MU through the calibration output (Co60doseRate), whatever the rate's name.
// False without a beam.
bool RatesNamedForTheDay(const std::shared_ptr<BeamClass> &beam);
