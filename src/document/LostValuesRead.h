#pragma once
// Which of a field's lost values (FieldRecord::lostKeys) each of its results reads. A result
// that reads a lost value is invalid until the user sets it; a lost value that no result reads
// (the electron cone of a photon field) stops nothing, and a save leaves its line out as it came.

#include "document/LostKeys.h"

#include <QString>
#include <cstdint>

class FieldRecord;

// The lost keys that the field's MU reads: all of them but the dose points' own keys, the keys
// only the other modality reads (a photon field reads no cone, cutout or electron energy; an
// electron field no photon energy, wedge or tray), and the dynamic wedge's angle and the wedge's
// orientation of a field that has no such wedge.
LostKeys LostKeysOfMU(const FieldRecord &field);

// The lost keys of dose point `i` of a photon field ("dosePoint2.x"), which its dose reads;
// none for an electron field, which has no dose points.
LostKeys LostKeysOfDosePoint(const FieldRecord &field, int32_t i);

// The lost keys that some result of the field reads (its MU or a dose point's dose).
LostKeys LostKeysOfResults(const FieldRecord &field);

// The cause that a dose point's dose gives for its lost keys; empty when it has none.
QString DosePointLostKeysText(const LostKeys &lost);
