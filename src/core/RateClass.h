#pragma once

#include <QString>
#include <cstdint>

// One selectable dose rate of a beam. A cobalt-60 beam has exactly one, named after its decayed
// dose rate, with factor 1.
class RateClass
{
public:
    // Dose rate as listed in the rate menu.
    QString name;
    // Output factor for this dose rate (fraction); it multiplies into the MU calculation.
    double factor = 0.0;
    // Position in the beam's rate list.
    int32_t index = 0;
    // Nominal dose rate from the beam data (as the beam data give it; cGy/min for cobalt-60).
    double doseRate = 0.0;
};
