/*
 * Creates treatment units in a shared list of MachineClass pointers and merges alternate names
 * into them; a new unit's index field is set to the position it takes in that list.
 */
#include "beamdata/TreatmentUnits.h"

#include "core/MachineClass.h"

int32_t AddNewLinac(std::vector<std::shared_ptr<MachineClass>> &machines, const QString &name,
                    const std::vector<QString> &altNames)
{
    auto machine = std::make_shared<MachineClass>();
    // The unit is appended before Init so that its index is its position in the list; name and
    // index are set after Init, so any value Init gives them is replaced.
    machines.push_back(machine);
    const int32_t index = int32_t(machines.size()) - 1;
    machine->Init();
    machine->name = name;
    machine->index = index;
    for (const QString &altName : altNames)
        machine->altNames.push_back(altName);
    return index;
}

void AddNewLinacAltNames(std::vector<std::shared_ptr<MachineClass>> &machines, int32_t index,
                         const std::vector<QString> &altNames)
{
    if (index < 0 || size_t(index) >= machines.size() || !machines[size_t(index)])
        return;
    MachineClass &machine = *machines[size_t(index)];
    for (const QString &altName : altNames) {
        bool known = false;
        // Each name is checked against the names present at that moment, including ones added
        // earlier in this loop, so a name given twice in other letter case is added once.
        for (const QString &existing : machine.altNames) {
            if (existing.compare(altName, Qt::CaseInsensitive) == 0) {
                known = true;
                break;
            }
        }
        if (!known)
            machine.altNames.push_back(altName);
    }
}
