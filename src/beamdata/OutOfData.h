#pragma once

// Look-ups outside the beam data. No table look-up extrapolates: an argument before the first
// or beyond the last row or column of a table takes the value at that end (TableInterpolation.h).
// Such a value is not measured data, so a calculation that gives a dose or an MU must say so.
//
// The calculation opens an OutOfDataScope around its look-ups. While a scope is open, every named
// look-up (depth-dose, scatter, backscatter and Dmax tables, electron-cone tables, off-axis
// profiles, the wedges' tables and maximum fields) whose argument lies outside its table records
// one entry in the innermost open scope: which table of which beam, the quantity, its value and
// the range the data cover. An argument
// equal to the first or last abscissa lies inside, and so does one past it by no more than the
// edge tolerance (core/EdgeTolerance.h, far above the rounding of a projection); a NaN argument is
// not recorded (it is a meaningless entry, which the calculation reports as such). The calculation
// reads the entries and turns each into a warning line (OutOfDataWarning), which makes its result
// invalid.
//
// Without an open scope nothing is recorded, and a look-up inside its table never reaches this
// file: the search that brackets the argument already knows whether it clamped. Main thread
// only, like the whole calculation.
//
// The MU calculation records the prescription point's road only (CalcMU). A calculation of
// other points does the same around its own look-ups:
//     const OutOfDataScope scope;
//     ... the point's look-ups; readers of the sector integration take SARTableSource(beam)
//         and BSFTableSource(beam, OutOfDataQuantity::Radius) to record ...
//     for (const OutOfDataEntry &entry : scope.Entries()) ... OutOfDataWarning(entry) ...
// A kept result must record again what its computation recorded (ReplayOutOfData), or the
// warning would come and go with the cache; the sector integration does so.

#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

// The quantity whose value lay outside a table. Every one is a length in cm.
enum class OutOfDataQuantity : uint8_t {
    Depth,           // below the surface, bolus included where the table is read with it
    FieldSize,       // side of a square field, in the plane of the table's field sizes
    Radius,          // radius of a circular field (scatter-air ratio, backscatter by radius)
    OffAxisDistance, // distance of a point from the central axis
    SSD,             // source-to-surface distance of an electron cone's output factor
    JawPosition,     // position along the dynamic wedge's moving jaw, at the isocentre
};

// The table a named look-up reads, named in the entry it records when its argument lies
// outside. Pointers only, to text the beam data hold for as long as the look-up runs: nothing
// is copied unless an entry is recorded. A source without a table name records nothing (the
// plain look-ups of TableInterpolation.h that are not the beam's named tables).
struct OutOfDataSource
{
    // The kind of table as the warning names it, e.g. "TMR table", "depth-dose table of cone".
    const char *table = nullptr;
    // The name of the part the table belongs to, quoted after the kind (an electron cone's
    // name); null for a table of the beam itself.
    const QString *part = nullptr;
    // The name of the beam the table belongs to; null when the look-up does not know it.
    const QString *beam = nullptr;
    // The quantity along the table's one axis (a row over field size, a cone table, one
    // off-axis profile), or along the columns of a depth-dose table, whose rows are depths.
    OutOfDataQuantity across = OutOfDataQuantity::FieldSize;
};

// One look-up outside the beam data.
struct OutOfDataEntry
{
    // The table as the warning names it: kind and quoted part, e.g.
    // "depth-dose table of cone \"10x10\"".
    QString table;
    // The beam's name; empty when the look-up did not know it.
    QString beam;
    OutOfDataQuantity quantity = OutOfDataQuantity::Depth;
    // The argument (cm) and the range the data cover, first to last abscissa (cm); the value
    // lies below first or beyond last.
    double value = 0.0;
    double first = 0.0;
    double last = 0.0;
};

bool operator==(const OutOfDataEntry &a, const OutOfDataEntry &b);

// Records look-ups outside the beam data while it lives (see the top of this file). Scopes nest:
// entries go to the innermost open one only, so a holder of kept results can capture what its
// own computation recorded and replay it (ReplayOutOfData) whenever it hands out those results.
class OutOfDataScope
{
public:
    OutOfDataScope();
    ~OutOfDataScope();
    OutOfDataScope(const OutOfDataScope &) = delete;
    OutOfDataScope &operator=(const OutOfDataScope &) = delete;

    // The distinct look-ups outside the data recorded in this scope, in the order they were
    // first met. Entries of the same table, beam, quantity and range on the same side of the
    // range are one entry, which keeps the value farthest from the data.
    const std::vector<OutOfDataEntry> &Entries() const { return entries; }

private:
    friend void RecordOutOfData(const OutOfDataEntry &entry);
    friend void NoteOutOfData(const OutOfDataSource &source, OutOfDataQuantity quantity,
                              double value, double first, double last);
    std::vector<OutOfDataEntry> entries;
    OutOfDataScope *outer;
};

// True while a scope is open.
bool IsRecordingOutOfData();

// Adds the entry to the innermost open scope, merged with an equal look-up already there;
// nothing when no scope is open.
void RecordOutOfData(const OutOfDataEntry &entry);

// Records every entry, in order (a kept result handing out the look-ups it was computed with).
void ReplayOutOfData(const std::vector<OutOfDataEntry> &entries);

// The look-ups' one road in: value (cm) of the quantity lay outside [first, last] (cm) of the
// source's table. Records an entry when a scope is open and the source names a table.
void NoteOutOfData(const OutOfDataSource &source, OutOfDataQuantity quantity, double value,
                   double first, double last);

// The warning line of an entry, e.g. "The depth 10.0 cm lies outside the depth-dose table of
// cone \"10x10\" of \"12 MeV\" (data cover 0.0 to 8.0 cm); the nearest value in the data was
// used." Lengths are shown with one decimal, more when one decimal would show the value equal
// to the end of the range it lies beyond.
QString OutOfDataWarning(const OutOfDataEntry &entry);

// One warning line per entry, in order.
QStringList OutOfDataWarnings(const std::vector<OutOfDataEntry> &entries);
