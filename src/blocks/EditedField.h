#pragma once
// The block editor works on a copy of the current field: nothing of the patient changes until
// the user confirms with OK, and Cancel or the close box simply drop the copy.

#include <QString>
#include <QStringList>
#include <memory>

class FieldClass;
class PatientClass;

// A copy of the field that shares nothing that the editor can change with it: its own block,
// dose points and raster picture. The copy's raster is marked out of date.
std::shared_ptr<FieldClass> DeepCopyField(const FieldClass &source);

// What an MLC import with "Import pt. info." would give the patient, applied only with the
// edited field.
struct EditedPatient
{
    bool hasName = false;
    QString name;
    bool hasID = false;
    QString id;
};

// Writes back into `target` everything the editor can change in `edited`: the whole block,
// the jaws, the prescription point (axisMode, RxOffAxisX, RxOffAxisY), the dose points and
// their selection, the zoom, and the field label and angles an MLC import set; then the
// block's enable follows its polygon (more than 2 vertices). The patient's name and ID are
// replaced only where `patient` carries them. The caller passes the field through the edit
// door (MarkFieldEdited), which marks the patient changed and what the old shape gave out of
// date.
void ApplyEditedField(FieldClass &target, const FieldClass &edited, PatientClass *owner,
                      const EditedPatient &patient);

// The values that OK sets, by their keys in the field's section of the patient file, for the
// edit door: what only the editor sets (the block's outline, kind, source file and simple-shape
// size, its enable and equivalent-field mode, and the dose points), which the user confirms as
// the editor shows them. The block's material and thickness, the jaws, the prescription point,
// the label and the angles have their own controls in the main window, which set them.
QStringList EditedFieldKeys();
