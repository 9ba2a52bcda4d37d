#pragma once

// The rules that derive stored values of a field from its other values and its beam, in one
// place, so that the screen, the printed sheet, a paste and an import all see the same field:
// a field printed without ever being shown equals the same field printed after being shown.

#include "document/LostKeys.h"

#include <QStringList>
#include <cstdint>
#include <memory>
#include <vector>

class BeamClass;
class FieldClass;
class MachineClass;

// Brings the derived stored values of the field up to date with its other values and its beam
// (none without a beam), in this order:
//   - a unit without independent jaws: the jaws are made symmetric about the central ray (each
//     pair averaged), since the unit cannot give an off-centre field;
//   - an electron field: the jaws follow the cone the field names (symmetric, at half the
//     cone's collimator setting, locked); a field without such a cone is unlocked;
//   - area = (X1 + X2) x (Y1 + Y2), cm² in the field-size plane, and eqSqr, the equivalent
//     square of the jaws at the isocentre, cm;
//   - a photon field set up isocentrically (SAD): SSD = isocentre − the depth of the
//     prescription point below the skin (physDepth; at Dmax, Dmax − bolus), cm;
//   - without the planning system's MU to compare with, "C=P" holds;
//   - a photon SAD field whose "C=P" holds (prescription at depth or at Dmax): calcDepth =
//     isocentre − SSD, cm; otherwise, without the planning system's MU, calcDepth = physDepth.
//     (At Dmax the two differ; the set-up's depth wins, so the rules settle in one pass.)
// Returns true when a value changed; the field's raster, dose-point rays and dose matrix are
// then marked out of date (the patient's unsaved flag is the editor's to set). Each value
// derived above is lost (the field's lostKeys) exactly when a value it was made from is: made
// from the user's values, it is the user's too.
bool ApplyFieldRules(const std::shared_ptr<FieldClass> &field,
                     const std::shared_ptr<BeamClass> &beam);

// The same for the beam the field names among `units` (its unit by name, then the unit's beam
// by the field's beam name of its modality), as every screen, sheet and list row binds it. A
// field whose unit or beam is not in the beam data is left as stored.
bool ApplyFieldRules(const std::shared_ptr<FieldClass> &field,
                     const std::vector<std::shared_ptr<MachineClass>> &units);

// The one door for a user's edit of a field: the patient has unsaved changes and, unless the
// edit is a box's own typing of the value it shows, the field's values are a new showing
// (MarkFieldWritten), so no box undoes into what another writer wrote; the raster, the
// dose-point rays and the dose matrix are out of date; the field is no longer a new field
// (virgin false, kept in the patient file); then the field's rules are applied with the beam it
// names among the loaded units, and the field list calculates the field's row again.
// `edit` names the values the edit set, by their keys in the field's section of the patient
// file ("calcDepth", "block.enable"; an entry ending in '*' names every key it begins), and the
// values it read to make them (LostKeys::Apply): a value the user typed or chose, even the
// value shown, or made from the user's values alone, is no longer a value the file did not give;
// one made from a value the file did not give (Sym over a lost jaw) is lost with it. `setKeys`
// alone is an edit that set them from nothing the field holds; without either the edit sets
// none of them.
void MarkFieldEdited(const std::shared_ptr<FieldClass> &field, const FieldEdit &edit);
void MarkFieldEdited(const std::shared_ptr<FieldClass> &field, const QStringList &setKeys);
void MarkFieldEdited(const std::shared_ptr<FieldClass> &field);

// The door's sibling for a command that replaces the whole field (Paste, Oppose, Clear): the
// same, except that the field's virgin flag and its lost values stay as the replacement left
// them (the source's after a paste, true and none after a clear). Without a field the patient
// is still marked changed.
void MarkFieldReplaced(const std::shared_ptr<FieldClass> &field);

// Sets the field's modality (FieldClass::kModalityPhoton or kModalityElectron) as a user's
// choice does, before the edit goes through the door. The lock an electron cone set belongs to
// the electron field: a field that leaves electrons is unlocked, so its jaws (still at the
// cone's size) are the user's to move again instead of being held by a cone it no longer has.
void SetFieldModality(FieldClass &field, int32_t modality);

// Prescribes the field from the skin as a typed prescription depth or a depth arrow does, before
// the typed depth is stored and the edit goes through the door. A field prescribed at Dmax with
// a beam starts both depths at those its calculation took (Dmax less the bolus, cm below the
// skin: PrescriptionDepths), which are the depths its boxes showed, so the edit moves only the
// depth it types (and, with "C=P", its twin) and never brings back a depth typed earlier.
void PrescribeFromSkin(const std::shared_ptr<FieldClass> &field,
                       const std::shared_ptr<BeamClass> &beam);
