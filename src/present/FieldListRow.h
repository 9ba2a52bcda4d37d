#pragma once

#include <QStringList>
#include <cstdint>
#include <memory>
#include <vector>

class BeamClass;
class FieldClass;
class MachineClass;
class VarianEDWClass;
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

// The headings of the MU column and of its ratio column over rows of these kinds: "MU" and
// "MU/TPS" over linac rows, "Minutes" and "Min./TPS" only when every row with a beam is a
// cobalt-60 row, "MU/Min." and "MU/TPS" over both.
QString MUColumnHeading(bool linacRows, bool cobaltRows);
QString RatioColumnHeading(bool linacRows, bool cobaltRows);

// The row of `field` (number index + 1, beam and modality, label or "?", jaws at the isocentre
// (cm, "-##.0"), gantry (degrees), SSD and calculation depth (cm), wedge or cone, prescribed
// dose (cGy), MU and the planning system's MU ("###"; minutes "##.00" on a cobalt-60 beam) and
// their ratio ("#.000")).
//
// The MU is calculated here for this field with its own unit and beam, and stored in the field
// with its ratio to the planning system's MU by the stored MU's one writer (CalcAndStoreMU),
// unless `known` gives that calculation already (the current field's, which the window has
// just made and stored). A field other than the current one then lets its raster picture go
// (ReleaseFieldRaster): a patient's sixteen pictures would hold 40 MB.
// A field whose unit or beam (or modality) is not in the beam data is shown cleared: its number,
// its stored unit or beam name marked missing, its label and boxes, and nothing else; it is not
// calculated and keeps its stored MU. A unit or energy not chosen yet (empty or "none") is not
// missing: the row shows a dash for it and its MU cell says what must be chosen ("choose a unit",
// "choose an energy").
FieldListRow MakeFieldListRow(const std::shared_ptr<FieldClass> &field,
                              const FieldResult *known = nullptr);

// The rows of one field list, each kept with what its calculation read: the field object and
// its change stamp, the list's generation, the unit, beam and wedge data it was calculated
// with, and the preference its warnings read. A row is calculated again when any of these
// differs, and once after its field stops being the current one; otherwise the kept row is
// answered, and the field's MU and ratio are still what that calculation stored.
class FieldListRowCache
{
public:
    // The row at `position` of the list for `field` (see MakeFieldListRow). The current
    // field's row is always made anew, from `known` when the window has just calculated it.
    FieldListRow Row(size_t position, const std::shared_ptr<FieldClass> &field, bool current,
                     const FieldResult *known = nullptr);
    // How many rows this cache calculated itself (not answered from what was kept, nor made
    // from the window's result) since it was made.
    uint64_t Calculations() const { return m_calculations; }
    void Clear() { m_entries.clear(); }

private:
    struct Entry
    {
        std::weak_ptr<FieldClass> field;
        uint64_t stamp = 0;
        uint64_t generation = 0;
        std::shared_ptr<MachineClass> unit;
        std::shared_ptr<BeamClass> beam;
        std::shared_ptr<VarianEDWClass> wedgeData;
        double proximity = 0.0; // cm, the preference the field's warnings read
        FieldListRow row;
        // The row was the current field's, made from the window's result: a field is edited
        // while it is current, so its row is calculated again once it is not.
        bool wasCurrent = false;
    };
    std::vector<Entry> m_entries;
    uint64_t m_calculations = 0;
};
