#pragma once

// The limits of a unit's collimator jaws as a field's jaws meet them: the one place the jaw
// arrows, the typed jaws, the block editor's jaw drag, the patient reader, the plan import and
// the calculation take them from, so that no road holds a jaw where another lets it pass.

#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>

class BeamClass;
class FieldRecord;

// How far one jaw may travel, cm from the central axis toward its own side, in the plane the
// field's jaws are defined in.
struct JawLimits
{
    double lower = 0.0;
    double upper = 0.0;
};

// Ratio that carries a length at the isocentre to the plane in which the field's jaws are
// defined (that plane's source distance over the isocentre distance); 1 when either distance
// is not a positive finite number or the definition is unknown.
double IsocentreToJawPlane(const FieldRecord &field, double isocenter);

// The four jaws' limits of `beam` for `field`. The beam's limits (X1upperLimit … Y1lowerLimit)
// are cm at the isocentre; they are carried to the jaws' plane (isocentre, the skin at SSD, or
// fsDistance, as fsMode names it) by that plane's distance over the isocentre distance. When the
// plane or the isocentre distance is not a positive finite distance (or fsMode is unknown), the
// limits are taken as stored.
struct FieldJawLimits
{
    JawLimits X1, X2, Y1, Y2;
};
FieldJawLimits JawLimitsOf(const FieldRecord &field, const std::shared_ptr<BeamClass> &beam);

// Brings `jaw` (cm in the jaws' plane) to its upper limit when it lies above it, then to its
// lower limit when it lies below it, so a lower limit above the upper one wins; a jaw on a
// limit (within the edge tolerance, core/EdgeTolerance.h) stays as it is. True when the jaw
// moved.
bool HoldJawInLimits(double &jaw, const JawLimits &limits);

// What the user is told of a jaw the limits moved, as the field shows it (the pair's width or
// length for symmetric jaws, cm): "X was held at 40.0 cm (typed 41.0 cm): the unit's limit.",
// `how` saying where the value came from ("typed", "read").
QString JawHeldNotice(const QString &jawName, double held, double entered, const QString &how);

// The name the beam gives the jaw or the pair (`pair`: the width or length of symmetric jaws),
// for jaw X1, X2, Y1 or Y2 (a JawCode).
QString JawNameOf(const std::shared_ptr<BeamClass> &beam, int32_t jaw, bool pair);

// Holds each jaw of `field` that lies beyond the limits of `beam` at the limit it passes, as the
// jaw arrows and the typed jaws hold it, except the jaws whose keys ("X1" … "Y2") `leave` lists.
// One notice per moved jaw, or per pair of symmetric jaws (by its width or length), as typing
// gives it, with `how` ("read", "planned") for "typed". Nothing moves without a beam or when the
// jaws' mode is unknown.
QStringList HoldJawsInLimits(FieldRecord &field, const std::shared_ptr<BeamClass> &beam,
                             const QString &how, const QStringList &leave);

// A field read from a patient file: each of its jaws that lies beyond the limits of its unit's
// beam (the field's unit and the beam of its modality, from gMachines) is held at the limit, as
// the jaw arrows and the typed jaws hold it; a jaw whose key the file lost is left as read. One
// notice per moved jaw (or pair), as typing gives it with "read" for "typed". Nothing moves when
// the unit, the beam or the jaws' mode is unknown.
QStringList HoldReadJawsInLimits(FieldRecord &field);
