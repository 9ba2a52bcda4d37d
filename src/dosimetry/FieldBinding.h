#pragma once
// Binding of a field to its treatment unit and beam by name, and the largest display zoom at
// which a field fits its view. (The prescription depths, GetRxCalcDepth and GetRxPhysDepth, are
// in FieldFactors.h.)

#include <memory>

class BeamClass;
class FieldClass;

// Binds the field's pMachine and pBeam to the unit of gMachines named by its machineName (exact
// name or alternate name) and to that unit's beam named by beamName[modality]. The names are
// never changed: a modality other than 0 or 1, an unknown unit, a beam the unit lacks or a beam
// named "none" (any letter case) leaves pBeam null, so the field shows the stored name missing
// and has no valid MU; only the unknown unit and the bad modality also clear pMachine.
void ValidateFieldBeam(const std::shared_ptr<FieldClass> &field);

// Largest zoom (1 to 5) at which every jaw of the field, projected to the isocentre, lies
// within 0.45 of the maximum field width (X jaws) or length (Y jaws) of the current selection's
// beam. 1 when the selection has no beam.
double GetMaxZoom(const std::shared_ptr<FieldClass> &field);
