#pragma once

// What the gap calculator shows, computed without widgets: its result line and the sentence
// that says which jaws meet, the rows of its field and jaw menus, and the cross-section picture
// of the two fields. All lengths are cm at the skin.

#include "dosimetry/GapCalculator.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>

class BeamClass;
class PatientClass;
class QImage;

// "Gap = .25(S1) + .25(S2) = .50 cm" ("-##.00" each); "Gap: no field chosen" while a side at
// "none" holds the values of the field chosen before (GapValues::ResultHasNoField).
QString GapResultLine(const GapValues &gap);
// The surface the gap's lengths lie on, the one each side's SSD reaches: "skin surface",
// "bolus surface" when both sides' fields are SSD set-ups under bolus, and each side named
// when only one is ("bolus surface (S1), skin (S2)").
QString GapSurfaceText(const GapValues &gap);
// "Junction depth = 5.00 cm", below the surface side 1's SSD reaches: " below the bolus
// surface" added when that is the bolus.
QString GapJunctionDepthLine(const GapValues &gap);
// Why there is no gap while a side at "none" holds a field's values: "No gap is shown: a field
// menu is at "none" and these values are still those of the field chosen before: S1 SSD, S1
// distance, junction depth. Choose a field, or type each value."; empty otherwise.
QString GapNoFieldText(const GapValues &gap);
// Empty, or where the junction depth lies above the skin (bolus thicker than Dmax on an SAD
// set-up), a sentence saying so: the edges cross above the skin, so the fields overlap there and
// S1, S2 and the gap are overlaps.
QString GapJunctionNote(const GapValues &gap);
// "Adjoin the Y1 jaw of the #1 field with the Y2 jaw of the Boost field."
QString GapAdjoinSentence(const GapValues &gap);
// Why the result is no gap to set up while a side's field lost values the gap reads: "The gap
// is invalid: missing from the patient file: field #1: Y2; field #2: machineName. Set each
// again in the main window, or clear its field."; then, for values no control gives, "The gap
// is invalid: values no control gives: field #1: bolus -1.0 cm. Set each again in the main
// window."; empty when neither side holds either.
QString GapLostValuesText(const GapValues &gap);

// The rows of a field menu: "none", then one per field of the patient ("3", "3 (Boost)",
// "5 (electron field)").
QStringList GapFieldMenuRows(const std::shared_ptr<PatientClass> &patient);
// The row of the last field whose label equals `name` ignoring case; 0 when none does.
int32_t GapFieldMenuRowOf(const std::shared_ptr<PatientClass> &patient, const QString &name);
// The four jaw rows: the beam's names of X1, X2, Y1 and Y2 (the preferences' without a beam).
QStringList GapJawMenuRows(const std::shared_ptr<BeamClass> &beam);

// Draws the cross-section of the two fields into `picture`, covering all of it: translucent
// wedges from each source, the central axes, the centre line with whole-cm depth ticks, the
// skin line with whole-cm ticks, the beam edges and the gap in bright red, and in red on white
// at the top the sentences of GapNoFieldText, GapLostValuesText and GapJunctionNote where there
// are any.
// Nothing with no picture; an element whose geometry is undefined (a side with SSD not above 0,
// a scale that is not a positive finite number) is left out.
void DrawGapPicture(QImage *picture, const GapValues &gap);
