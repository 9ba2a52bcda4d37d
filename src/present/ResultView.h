#pragma once

// What the main window shows of the current field's result, computed without widgets: the
// result box (the MU or minutes line, the treatment time, the line of its first cause, the
// tooltip with every cause) and the comparison with the planning system's MU. The window copies
// these texts into its controls and draws the box from them; it decides nothing of its own.

#include <QString>

class FieldClass;
struct FieldResult;

// The result box of the current field.
struct ResultView
{
    bool present = false; // a field was calculated; without one the box is empty
    double MU = 0.0;      // MU; minutes for a cobalt-60 beam
    double minutes = 0.0; // treatment time (minutes) at the selected dose rate; 0 for none
    bool cobalt = false;
    bool valid = false; // drawn black; red otherwise
    // "MU = 300.8" ("###.0"), or "Minutes = 1.25" ("##.00") on a cobalt-60 beam; empty without
    // a field.
    QString line;
    // "(1.25 min)" under the MU of a linac beam whose dose rate gives a treatment time; empty
    // otherwise.
    QString timeLine;
    // The line at the top of the box: the first cause of an invalid MU, else "No beam energy
    // selected" when the field has no energy chosen, "The beam is not in the beam data." when
    // its beam is missing, else `notice` (a note about the last change, such as a jaw held at
    // the unit's limit), else the calculation's first note; empty when there is nothing to say.
    QString cause;
    // Every cause of an invalid MU, one per line, else the cause line; then every note of the
    // calculation not already said.
    QString toolTip;
};

// What the current field's beam is: found in the beam data, named by the field but missing
// from its unit's data, or never chosen (no energy picked on the field's modality page).
enum class FieldBeam { Found, Missing, NotChosen };

// The state of `field`'s beam for its modality; `found`: the selection found that beam.
FieldBeam FieldBeamOf(const FieldClass &field, bool found);

// The result box for the current field. `fieldPresent`: there is a current field; `beam`: the
// state of its beam; `result` is its calculation when the beam was found (an empty FieldResult
// otherwise); `notice` is what the last change asks to say under the result.
ResultView MakeResultView(bool fieldPresent, FieldBeam beam, const FieldResult &result,
                          const QString &notice);

// The comparison with the planning system's MU beside the result.
struct TPSView
{
    bool field = false;   // there is a current field; without one the inputs keep their state
    bool checked = false; // the comparison is on (the field's TPSEnable)
    // The comparison's inputs (the planning MU, its calculation depth and arrows) are editable
    // exactly when the comparison is on.
    bool inputsEnabled = false;
    // "TPS MU:" on a linac beam or without a field, "TPS minutes:" on a cobalt-60 beam,
    // "TPS MU: ?" when the field's beam is not known.
    QString buttonText;
    // The planning MU is shown as a number (value with mask: minutes "##.00", MU "####.0") while
    // the comparison is on; otherwise "NA". `text` is what the field shows either way.
    bool showsNumber = false;
    double value = 0.0;
    const char *mask = "####.0";
    QString text;
};

// The comparison for `field` (null: none) whose beam kind is `beamSubType` (a BeamClass
// subType; -1 when no beam is known).
TPSView MakeTPSView(const FieldClass *field, int beamSubType);
