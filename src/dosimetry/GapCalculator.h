#pragma once

// The gap to leave on the skin between two abutting photon fields so that their diverging
// abutting edges meet at the junction depth d: each edge moves outward by S = L × (d ÷ SSD)
// between the skin and d, where L is the distance at the skin from the field's central axis
// to its abutting jaw. All lengths are cm at the skin, the surface the SSD reaches (on an SSD
// set-up with bolus, the bolus surface), and d is measured from it.

#include "document/LostKeys.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>

class BeamClass;
class FieldClass;
class PatientClass;

// The values of the gap calculator: two sides (field 1 on the left, field 2 on the right),
// the junction depth, the shares and the drawing's zoom. Side values are loaded from a field
// of the current patient or typed by the user; the calculator never writes the patient.
class GapValues
{
public:
    double SSD1 = 0.0;
    double SSD2 = 0.0;
    double field1ProximalJaw = 0.0; // L1
    double field2DistalJaw = 0.0;   // field 2's jaw opposite its abutting jaw
    double d = 0.0;                 // junction depth below the surface SSD1 reaches
    double result = 0.0;            // S1 + S2
    int32_t field1Index = -1;       // field of the current patient, -1 none
    int32_t field2Index = -1;
    double field1DistalJaw = 0.0;
    double field2ProximalJaw = 0.0; // L2
    double S1 = 0.0;
    double S2 = 0.0;
    double max1 = 0.0; // bound of side 1's distance arrows while it has no beam
    double max2 = 0.0;
    std::shared_ptr<BeamClass> pBeam1;
    std::shared_ptr<BeamClass> pBeam2;
    double zoomFactor = 1.0;
    QString field1Name;
    QString field2Name;
    int32_t jaw1Index = 3; // abutting jaw: 1 X1, 2 X2, 3 Y1, 4 Y2
    int32_t jaw2Index = 4;
    QString jaw1Name;
    QString jaw2Name;
    // The values of each side's field that its patient file did not give and the gap reads:
    // the field's unit, beam, modality, set-up, SSD and jaws, and on side 1 the prescription
    // depth the junction is taken from. Empty for a side without a field.
    LostKeys lost1;
    LostKeys lost2;
    // The bolus (cm) between the surface each side's SSD reaches and the skin: its field's
    // bolus on an SSD set-up, where the SSD is set to the bolus surface, so the side's lengths
    // lie there; 0 on an SAD set-up and for a side without a field.
    double bolus1 = 0.0;
    double bolus2 = 0.0;
    // The values the gap reads of each side's field that no control gives, each with its key
    // ("bolus -1.0 cm", "jawsMode 2"): the result is no gap to set up while any is held.
    QStringList refused1;
    QStringList refused2;
    // The values that still hold what a side's field gave after the side's menu went to "none"
    // ("S1 SSD", "S1 distance", "junction depth"; "S2 SSD", "S2 distance"), until the user types
    // or steps each: nobody's values, so the gap shows no figure while any is held.
    QStringList unchosen;
    // The side's values were loaded from a field (and are not yet typed over one by one).
    bool side1FromField = false;
    bool side2FromField = false;

    // The starting state: both sides at "none", SSDs 100, distances and depth 5, Y1 against Y2.
    void InitValues();
    // S1, S2 and the gap; a side whose SSD is not above 0 adds nothing.
    void Calc();
    // A side's SSD is not above 0, so its share was left out: the result must not be read as
    // a gap.
    bool ResultIncomplete() const;
    // A side's field lost a value the gap reads, or holds one no control gives (refused1,
    // refused2): the result is no gap to set up either.
    bool ResultRestsOnLostValues() const;
    // A side at "none" still holds the values of the field chosen before: there is no gap to
    // show.
    bool ResultHasNoField() const { return !unchosen.isEmpty(); }
    // The user typed or stepped `value` (a name of `unchosen`): it is the user's.
    void SetByUser(const QString &value) { unchosen.removeAll(value); }

    // Reload a side from its field of the current patient (a photon field with a unit and a
    // beam): SSD, the abutting and the opposite jaw at the skin, the beam and the names; side 1
    // also takes the junction depth from its field's prescription (GapJunctionDepth). A side at
    // "none", on an electron field or on a field whose unit or beam is missing clears its names
    // and keeps its numbers; where they were a field's, they are noted as nobody's (unchosen).
    // Each side notes which of the values it reads its field's patient file did not give
    // (lost1, lost2), a lost unit or beam included.
    void SelectField1();
    void SelectField2();

private:
    // After a side's load: `loaded` when its values were taken from its field.
    void NoteSideLoad(int side, bool loaded);

public:
    // The beam whose jaw names a side's jaw menu shows: its own field's beam, else the current
    // selection's.
    std::shared_ptr<BeamClass> JawBeam(int side) const;
};

// The junction depth a field gives (cm): its prescription point's calculation depth below the
// skin as the MU takes it (PrescriptionDepths: at Dmax, Dmax less the bolus), measured from the
// surface its SSD reaches (DepthBelowEntrySurface): on an SSD set-up the bolus surface, so the
// field's bolus is added; on an SAD set-up the skin. So the junction lies at the prescription
// point, and "at Dmax" and "from skin" at the depths the boxes show give one gap. 0 without a
// field.
double GapJunctionDepth(const std::shared_ptr<FieldClass> &field,
                        const std::shared_ptr<BeamClass> &beam);

// `index` when it names a photon field of the patient, else -1.
int32_t GapValidFieldIndex(const std::shared_ptr<PatientClass> &patient, int32_t index);
// One arrow step of a gap value: 0.5 cm, 1.0 cm with Control held; Down applies only the
// floor, Up only the ceiling.
double GapArrowStep(double value, bool up, bool controlHeld, double floor, double ceiling);
// The ceiling of a side's distance arrows: half its beam's longest field, else `fallback`.
double GapDistanceCeiling(const std::shared_ptr<BeamClass> &beam, double fallback);
