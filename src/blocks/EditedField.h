#pragma once
// The block editor works on a copy of the current field: nothing of the patient changes until
// the user confirms with OK, and Cancel or the close box simply drop the copy.

#include <QString>
#include <QStringList>
#include <memory>

class FieldClass;
class LostKeys;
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
// block's enable follows its polygon (more than 2 vertices), unless a value of the outline is
// still one its patient file did not give: the outline was then not drawn, read or edited,
// and the enable stays as it was. The values the file did not give are those of `edited`
// (lostKeys), where the editor's gestures settled what the user set (SettleOutline,
// SettleDosePoint, ...). The patient's name and ID are replaced only where `patient` carries
// them. The caller passes the field through the edit door (MarkFieldEdited), which marks the
// patient changed and what the old shape gave out of date.
void ApplyEditedField(FieldClass &target, const FieldClass &edited, PatientClass *owner,
                      const EditedPatient &patient);

// The keys of the block's outline (its points, kind, source file and enable), which every
// gesture that draws or reads a whole new outline sets.
QStringList OutlineKeys();
// The keys of the outline's points, which every gesture that moves, flips, turns, adds or
// removes a vertex reads as well as sets.
QStringList OutlinePointKeys();
// The keys the jaw opening at the isocentre (JawFrameAtIsocenter) reads: `jaws` ("X1", "Y2")
// and the plane they are entered in (fsMode, and the SSD or the distance it names). A shape
// drawn on the opening, a flip or a turn about its centre reads them.
QStringList JawFrameKeys(const FieldClass &field, const QStringList &jaws);
// The outline was drawn or read whole from nothing the field holds (a clear, a file): its
// values are the user's.
void SettleOutline(FieldClass &edited);
// Undo brought back the outline of `before`: its values are lost again exactly where they were
// lost then.
void RestoreOutlineLostKeys(FieldClass &edited, const LostKeys &before);
// The user set `key` ("x", "depth", "name" ...) of dose point `i`.
void SettleDosePoint(FieldClass &edited, int32_t i, const QString &key);
// Dose point `i` was added with the prescription point's depths and the field's SSD: the point
// and the count are the user's, but a depth or SSD made from a value the file did not give is
// lost with it.
void SettleAddedDosePoint(FieldClass &edited, int32_t i);
// Dose point `i` was deleted: the count is the user's and the later points' keys move down.
void SettleDeletedDosePoint(FieldClass &edited, int32_t i);
