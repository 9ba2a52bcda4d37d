#pragma once

#include <QStringList>
#include <memory>

class FieldClass;
struct FieldResult;

// One row of the main window's field list: the 17 cell texts of a field, each field calculated
// for its own row.
struct FieldListRow
{
    static constexpr int kColumns = 17;
    static constexpr int kPrintColumn = 3; // check box: the field is printed with Print All
    static constexpr int kMixColumn = 4;   // check box: added to the mixed-dose sums
    static constexpr int kMUColumn = 14;
    static constexpr int kRatioColumn = 16;

    QStringList cells;    // kColumns texts; the two check-box columns are empty
    bool enable = false;  // the Print box
    bool mix = false;     // the Mix box
    bool missing = false; // the field's unit or beam is not in the beam data
    bool valid = false;   // the MU was formed and is valid
    bool cobalt = false;  // the row's beam is a cobalt-60 beam: minutes, not MU
};

// The row of `field` (number index + 1, beam and modality, label or "?", jaws at the isocentre
// (cm, "-##.0"), gantry (degrees), SSD and calculation depth (cm), wedge or cone, prescribed
// dose (cGy), MU and the planning system's MU ("###"; minutes "##.00" on a cobalt-60 beam) and
// their ratio ("#.000")).
//
// The MU is calculated here for this field with its own unit and beam, unless `known` gives
// that calculation already (the current field's, which the window has just made), and stored
// in the field with its ratio to the planning system's MU, as the result display does for the
// current field. A field other than the current one then lets its raster picture go
// (ReleaseFieldRaster): a patient's sixteen pictures would hold 40 MB.
// A field whose unit or beam (or modality) is not in the beam data is shown cleared: its number,
// its stored unit or beam name marked missing, its label and boxes, and nothing else; it is not
// calculated and keeps its stored MU. A unit or energy not chosen yet (empty or "none") is not
// missing: the row shows a dash for it and its MU cell says what must be chosen ("choose a unit",
// "choose an energy").
FieldListRow MakeFieldListRow(const std::shared_ptr<FieldClass> &field,
                              const FieldResult *known = nullptr);
