#pragma once

#include <memory>

class PatientClass;
class FieldClass;
class MachineClass;
class BeamClass;

// The current selection: a patient, one of its fields, and the treatment unit and beam that
// field names. Any of the four may be empty; callers test them before use.
class SetupClass
{
public:
    std::shared_ptr<MachineClass> pMachine;
    std::shared_ptr<BeamClass> pBeam;
    std::shared_ptr<PatientClass> pPatient;
    std::shared_ptr<FieldClass> pField;
};
