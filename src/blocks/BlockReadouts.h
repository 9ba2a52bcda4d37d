#pragma once
// The texts beside the block editor's canvas, worked out from a field without changing it: the
// areas and blocked percentage, the polygon's size, the jaws, the prescription point's geometric
// and scatter equivalent fields with the rows of the candidate menu, and the selected dose
// point's equivalent field; and the user's pick of a candidate.

#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>
#include <vector>

class BeamClass;
class BlockClass;
class DosePointClass;
class FieldClass;

// The dose point selected in the editor: the entry at dosePointIndex when the field has points
// and the index names one of them (checked against the count and the list, which a patient file
// may disagree on); null otherwise.
std::shared_ptr<DosePointClass> SelectedDosePoint(const FieldClass &field);
// The points the field really has: numDosePoints held to the list's length, 0 when negative.
size_t UsableDosePointCount(const FieldClass &field);

// The rows of the editor's dose-point menu, one per usable point: its name, with
// " (outside the field)" for a point beyond the jaws (DosePointOutsideField), kBlockNotCountedNote
// for a point under the outline of a field whose block is not counted, and, for a point
// where the field's wedge factor in `beam` is estimated without data (EstimatedWedgeFactorAt),
// the wedge, the point's distance along it and that its factor is estimated, e.g.
// " (factor of wedge "W45" at 3.0 cm toward its thin end estimated without data)", for a point
// whose wedge factor the beam data do not give (WedgeFactorWithinData),
// " (wedge factor read at the end of its data)", and for a point with values its patient file did
// not give, " (missing from the patient file: dosePoint0.depth)"; an empty row for an empty entry
// of the list.
QStringList DosePointMenuRows(const std::shared_ptr<FieldClass> &field,
                              const std::shared_ptr<BeamClass> &beam);

// Candidates 0 .. count - 1 (count held to the list), each "##.0", joined by ", ".
QString EffectiveFieldList(const std::vector<double> &candidates, int32_t count);
// "Polygon (" n " points):".
QString PolygonText(int32_t numPoints);
// "Jaws (" X1 "," X2 "x" Y2 "," Y1 "):", each "-##.0" (cm at the isocentre).
QString JawsText(double X1, double X2, double Y1, double Y2);

struct BlockReadouts
{
    // The selected dose point's candidates ("##.0", a list when several), its own effective
    // field when it has none; unset (hasDosePoint false) when no point is selected.
    bool hasDosePoint = false;
    QString dosePointEffectiveField;
    QString geometricField; // the block's, "##.0"
    // One row per candidate of the prescription point, "##.0"; the row of fieldIndex selected
    // (-1: no row, the menu is empty).
    QStringList candidateRows;
    int32_t selectedRow = -1;
    // The candidates as a list, or the geometric field when there is none.
    QString effectiveField;
    QString openArea;    // the field's jaw area, cm², "##.00"
    QString blockedArea; // the polygon's open area, cm², "##.00"
    QString pctBlocked;  // "##.00"
    QString polyText;
};

// The read-outs of `field` as they stand; nothing is written into the field or its block.
BlockReadouts ComputeBlockReadouts(const FieldClass &field);

// The area of the jaw opening, cm² in the plane the jaws are entered in: (X1 + X2) x (Y2 + Y1),
// from the jaws as they stand (the field's stored `area` is only as current as the last main
// window refresh, and the editor's drags change the jaws of its copy).
double JawOpeningArea(const FieldClass &field);

// The user's pick of candidate `row` in the equivalent-field menu: the block's fieldIndex and
// its effectiveField become that candidate (the exact value, not its rounded text). False, with
// nothing changed, when the row names no candidate.
bool PickEffectiveField(BlockClass &block, int32_t row);
