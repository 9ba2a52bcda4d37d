#pragma once

#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

class MachineClass;

// Index of the unit whose name or one of whose alternate names equals `name` exactly (letter
// case counts); -1 when none does. Empty entries are passed over.
int32_t GetMachineIndex(const std::vector<std::shared_ptr<MachineClass>> &machines,
                        const QString &name);

// Index in the unit's beam list of the beam whose name or an alternate name equals `name`
// exactly; -1 when the unit is missing, has no beams or none matches. Modality is not looked at.
int32_t GetBeamIndex(const std::shared_ptr<MachineClass> &machine, const QString &name);
