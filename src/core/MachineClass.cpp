#include "core/MachineClass.h"

// Afterwards the unit has no name to match, though its beams remain attached.
void MachineClass::Init()
{
    name.clear();
    altNames.clear();
}
