/*
 * Looks up the current patient's field, or a given patient's field together with the treatment
 * unit and beam it names, in the global patient and unit lists. Every index and pointer is checked
 * on the way, and a lookup that fails partway leaves the later references empty.
 */
#include "document/CurrentSelection.h"

#include "beamdata/BeamDataLookups.h"
#include "core/BeamClass.h"
#include "core/MachineClass.h"
#include "core/PatientState.h"
#include "core/TreatmentUnitsState.h"
#include "document/FieldClass.h"
#include "document/PatientClass.h"
#include "document/SetupClass.h"

namespace {
// Bounds test for an index into a vector. A negative index fails before the size_t cast, so -1
// never wraps to a huge valid-looking index.
template <typename T> bool InRange(int32_t index, const std::vector<T> &list)
{
    return index >= 0 && size_t(index) < list.size();
}
} // namespace

bool GetCurrentField(std::shared_ptr<FieldClass> &field)
{
    field.reset();
    if (!InRange(gPatientIndex, gPatients))
        return false;
    const auto &patient = gPatients[size_t(gPatientIndex)];
    if (!patient || !InRange(patient->fieldIndex, patient->field))
        return false;
    field = patient->field[size_t(patient->fieldIndex)];
    return field != nullptr;
}

int32_t GetCurrentSetup(int32_t patientIndex, int32_t fieldIndex, SetupClass &setup)
{
    // Machine and beam are emptied first so no stale unit or beam survives an early return;
    // patient and field are emptied on the paths that stop before setting them.
    setup.pMachine.reset();
    setup.pBeam.reset();
    if (!InRange(patientIndex, gPatients)) {
        setup.pPatient.reset();
        setup.pField.reset();
        return 0;
    }
    setup.pPatient = gPatients[size_t(patientIndex)];
    if (!setup.pPatient) {
        setup.pField.reset();
        return 0;
    }
    const PatientClass &patient = *setup.pPatient;
    if (fieldIndex < 0)
        fieldIndex = patient.fieldIndex;
    if (!InRange(fieldIndex, patient.field)) {
        setup.pField.reset();
        return 0;
    }
    setup.pField = patient.field[size_t(fieldIndex)];
    if (!setup.pField)
        return 0;

    FieldClass &field = *setup.pField;
    const int32_t m = field.modality;
    // Only modalities 0 and 1 index beamName; any other value is returned with no unit or beam
    // looked up.
    if (m != 0 && m != 1)
        return m;

    int32_t machineIndex = GetMachineIndex(gMachines, field.machineName);
    if (!InRange(machineIndex, gMachines))
        return m;
    setup.pMachine = gMachines[size_t(machineIndex)];
    if (!setup.pMachine)
        return m;

    // Grows a short name list so that beamName[m] exists; this adds empty names to the field
    // itself.
    if (field.beamName.size() < 2)
        field.beamName.resize(2);
    const QString &beamName = field.beamName[size_t(m)];
    if (IsNoneName(beamName))
        return m;

    // A beam the unit lacks stays named in the field and leaves the set-up without a beam, so
    // the field shows it missing and its MU is invalid; looking at a field never renames it.
    const int32_t beamIndex = GetBeamIndex(setup.pMachine, beamName);
    if (InRange(beamIndex, setup.pMachine->beam))
        setup.pBeam = setup.pMachine->beam[size_t(beamIndex)];
    return m;
}
