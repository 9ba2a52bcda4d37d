#pragma once
// The relations between a field's values that no single value shows and that the main window
// keeps while the user works: "C=P" holds the calculation depth at the physical one; an
// electron field is set up at its SSD with its field size at the isocentre; an electron
// cutout's measured factor belongs to the cutout's own outline; a block takes the MLC's
// transmission only on a unit with an MLC. A patient file (or a gesture of
// an earlier version) can still bring a field that breaks one: the screen shows it as read, and
// the MU that reads the broken relation is not valid until the user sets the values again.

#include <QStringList>
#include <memory>

class BeamClass;
class FieldClass;

// Adds one line to `warnings` for each relation of the field that its values break, naming the
// keys and their values and what the user can do: so the MU is shown invalid with its cause.
// `beam` is the field's beam (the cutout's outline is looked up in it); without one the
// cutout's relation is not checked.
void AppendRelationWarnings(const FieldClass &field, const std::shared_ptr<BeamClass> &beam,
                            QStringList &warnings);

// How far apart (cm) the calculation and physical depths may lie while "C=P" holds them
// together: the rules derive one from the other through the isocentre distance, which may leave a
// rounding of a few 1e-15 cm; far below the last digit shown.
constexpr double kDepthSyncTolerance = 1e-6;
