#pragma once

#include <QString>
#include <cstdint>
#include <vector>

// One treatment field of a patient.
class FieldClass
{
public:
    int32_t modality = 0;                       // 0 photons, 1 electrons
    QString machineName;                        // treatment unit, exact name or alternate name
    std::vector<QString> beamName{QString(), QString()}; // beam chosen per modality: [0] photon, [1] electron
};
