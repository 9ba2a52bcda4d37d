#pragma once

#include <QColor>
#include <QString>
#include <cstdint>

// One prescription of a planning-system trial, read from a "Prescription" block of the
// trial's "PrescriptionList". A beam names its prescription by `name`.
class PinnacleRx
{
public:
    QString name;                 // "Name"
    double MUPerFraction = 0.0;   // "RequestedMonitorUnitsPerFraction", MU
    double RxDose = 0.0;          // "PrescriptionDose", cGy
    double RxPercent = 0.0;       // "PrescriptionPercent", isodose per cent
    int32_t numFractions = 0;     // "NumberOfFractions", fraction dropped
    QColor rgb = QColor(0, 0, 0); // "Color", through GetPinnacleColor
    QString method;               // "Method", as the file names it
    QString normalizationMethod;  // "NormalizationMethod"
    QString RxPeriod;             // "PrescriptionPeriod"
    QString weightProportionalTo; // "WeightsProportionalTo"
};
