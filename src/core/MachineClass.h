#pragma once

#include "core/BeamClass.h"

#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

// One treatment unit of the clinic (a linear accelerator or a cobalt-60 unit) with its beams.
// The beam-data reader creates one per distinct unit name at start-up; gMachines owns them in
// load order and nothing rebuilds them while the program runs.
class MachineClass
{
public:
    // Unit name; looked up exactly, letter case included.
    QString name;
    // The unit's beams in load order, owned; entry i has index i and no entry is empty.
    std::vector<std::shared_ptr<BeamClass>> beam;
    // Position of the unit in gMachines.
    int32_t index = 0;
    // The kind of unit, coded as a beam's (BeamClass::kSubTypeLinac, kSubTypeCobalt60). The
    // reader copies the subType of every beam it adds, so the beam loaded last decides.
    int32_t subType = BeamClass::kSubTypeLinac;
    // Further names under which the unit is found, compared after name.
    std::vector<QString> altNames;

    // Empties name and altNames; the beams, index and subType are kept.
    void Init();
};
