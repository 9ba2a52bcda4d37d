#pragma once

#include <cstdint>
#include <memory>

class FieldClass;
class SetupClass;

// The current field of the current patient. False, with `field` emptied, when there is no
// current patient or its field index lies outside its field list.
bool GetCurrentField(std::shared_ptr<FieldClass> &field);

// Fills `setup` with the patient at `patientIndex`, its field at `fieldIndex` (a negative
// index means the patient's current field), and the unit and beam the field names; returns
// the field's modality, or 0 when no field was found. Callers test the four references.
//
// When the field's beam for its modality names no beam of its unit, the unit's first beam of
// that modality is taken and its name written into the field (without marking the patient
// changed); the next save stores it.
int32_t GetCurrentSetup(int32_t patientIndex, int32_t fieldIndex, SetupClass &setup);
