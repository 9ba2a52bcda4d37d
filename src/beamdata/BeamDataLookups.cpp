#include "beamdata/BeamDataLookups.h"

#include "core/BeamClass.h"
#include "core/MachineClass.h"

#include <algorithm>

namespace {
template <typename Record>
bool NameMatches(const Record &record, const QString &name)
{
    if (record.name == name)
        return true;
    return std::find(record.altNames.begin(), record.altNames.end(), name) !=
           record.altNames.end();
}
} // namespace

int32_t GetMachineIndex(const std::vector<std::shared_ptr<MachineClass>> &machines,
                        const QString &name)
{
    for (const auto &machine : machines) {
        if (machine && NameMatches(*machine, name))
            return machine->index;
    }
    return -1;
}

int32_t GetBeamIndex(const std::shared_ptr<MachineClass> &machine, const QString &name)
{
    if (!machine)
        return -1;
    for (const auto &beam : machine->beam) {
        if (beam && NameMatches(*beam, name))
            return beam->index;
    }
    return -1;
}
