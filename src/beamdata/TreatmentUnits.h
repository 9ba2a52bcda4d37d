#pragma once

#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

class MachineClass;

// Treatment units exist only because beam files name them: the first file that names a unit
// creates it, later files that name it (by its name or an alternate name) add their beams to
// it. GetMachineIndex is in BeamDataLookups.h.

// Appends a new unit with `name` and `altNames` (stored as given, repeats included) and returns
// its index in `machines`.
int32_t AddNewLinac(std::vector<std::shared_ptr<MachineClass>> &machines, const QString &name,
                    const std::vector<QString> &altNames);

// Adds to the unit at `index` each of `altNames` that it does not have yet (compared without
// regard to letter case; the unit's own name is not compared). A negative or unknown index does
// nothing.
void AddNewLinacAltNames(std::vector<std::shared_ptr<MachineClass>> &machines, int32_t index,
                         const std::vector<QString> &altNames);
