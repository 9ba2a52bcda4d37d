#include "dosimetry/WedgeFactors.h"

#include "beamdata/BeamAccessors.h"
#include "beamdata/BeamDataLookups.h"
#include "beamdata/OutOfData.h"
#include "beamdata/VarianEDWClass.h"
#include "core/BeamClass.h"
#include "core/ModifierClass.h"
#include "core/TreatmentUnitsState.h"
#include "document/FieldClass.h"
#include "dosimetry/EquivalentSquare.h"
#include "dosimetry/FieldSizeProjections.h"
#include "platform/NumberFormat.h"
#include "platform/NumberParse.h"

#include <algorithm>
#include <cmath>

namespace {

bool DynamicWedgeSelected(const std::shared_ptr<FieldClass> &field,
                          const std::shared_ptr<BeamClass> &beam)
{
    return gVarianEDW && field && beam && gVarianEDW->IsSelected(*field, *beam);
}

// The dynamic wedge's factor for the field with the point's Y offset (cm at the isocentre).
double DynamicWedgeFactor(const std::shared_ptr<FieldClass> &field,
                          const std::shared_ptr<BeamClass> &beam, double pointOffset)
{
    const double angle = gVarianEDW->GetWedgeAngle(field->EDWAngle);
    double X1 = 0.0, X2 = 0.0, Y1 = 0.0, Y2 = 0.0;
    CalcFSatIso(field, GetBeamIsocenter(beam), X1, X2, Y1, Y2);
    const QString energy = field->beamName.empty() ? QString() : field->beamName[0];
    return gVarianEDW->CalcEDWFactor(energy, angle, field->wedgeOrientation, Y1, Y2, pointOffset);
}

// The physical wedge at (x, y) as CalcWedgeFactor reads it, with what the factor rests on.
struct WedgeAtPoint
{
    double factor = 1.0;  // the factor at the point
    double central = 1.0; // the central-axis factor at the field's square; factor where none
    double s = 0.0;       // signed distance toward the thick end (cm at the isocentre)
    // The factor was blended toward an end factor the file did not give.
    bool towardEstimatedEnd = false;
};

WedgeAtPoint Uncorrected(double factor)
{
    WedgeAtPoint at;
    at.factor = at.central = factor;
    return at;
}

WedgeAtPoint PhysicalWedgeAt(const std::shared_ptr<BeamClass> &beam,
                             const std::shared_ptr<ModifierClass> &wedge,
                             const std::shared_ptr<FieldClass> &field, double x, double y)
{
    if (!field || !beam || !wedge)
        return Uncorrected(1.0);
    const double halfWidth = wedge->maxFieldWidth * 0.5;   // along the wedge direction
    const double halfLength = wedge->maxFieldLength * 0.5; // across it
    if (!(halfWidth > 0.0 && halfLength > 0.0))
        return Uncorrected(1.0);

    // The point's distances along the wedge direction and across it, and the signed distance
    // s toward the thick end (cm at the isocentre).
    double along = 0.0;
    double across = 0.0;
    double s = 0.0;
    switch (field->wedgeOrientation) {
    case FieldClass::kWedgeHeelX1:
    case FieldClass::kWedgeHeelX2:
        along = x;
        across = y;
        s = field->wedgeOrientation == FieldClass::kWedgeHeelX1 ? -x : x;
        break;
    case FieldClass::kWedgeHeelY1:
    case FieldClass::kWedgeHeelY2:
        along = y;
        across = x;
        s = field->wedgeOrientation == FieldClass::kWedgeHeelY1 ? -y : y;
        break;
    default:
        return Uncorrected(0.0);
    }
    // A place that is not a number lies nowhere under the wedge.
    if (std::isnan(along) || std::isnan(across))
        return Uncorrected(0.0);
    // The beam data describe the wedge over its maximum field only. A point on its edge (within
    // the edge tolerance) reads the wedge's end, as a point a hair inside does; past it, in a
    // field wider than the wedge or beyond the jaws, the end's factor stands and the look-up is
    // said to lie outside the data, never a factor of 0 that gives the point no dose in silence.
    OutOfDataSource maximumField;
    maximumField.table = "maximum field of wedge";
    maximumField.part = &wedge->name;
    maximumField.beam = &beam->name;
    maximumField.across = OutOfDataQuantity::OffAxisDistance;
    NoteOutOfData(maximumField, OutOfDataQuantity::OffAxisDistance, along, -halfWidth, halfWidth);
    NoteOutOfData(maximumField, OutOfDataQuantity::OffAxisDistance, across, -halfLength,
                  halfLength);
    s = std::clamp(s, -halfWidth, halfWidth);

    double X1 = 0.0, X2 = 0.0, Y1 = 0.0, Y2 = 0.0;
    CalcFSatIso(field, GetBeamIsocenter(beam), X1, X2, Y1, Y2);
    bool fromTable = false;
    const double square = EquivalentSqr(X1 + X2, Y1 + Y2, fromTable); // cm at the isocentre

    const auto &sizes = wedge->fieldSize;
    const auto &factors = wedge->factors;
    if (sizes.empty() || factors.empty() || sizes.size() != factors.size())
        return Uncorrected(1.0);
    const size_t n = sizes.size() - 1;
    double central = 0.0;
    if (square <= sizes[0] || square >= sizes[n]) {
        // The factor at the nearer end stands; a square beyond the measured sizes is said.
        central = square <= sizes[0] ? factors[0] : factors[n];
        OutOfDataSource source;
        source.table = "factor table of wedge";
        source.part = &wedge->name;
        source.beam = &beam->name;
        NoteOutOfData(source, OutOfDataQuantity::FieldSize, square, sizes[0], sizes[n]);
    } else {
        // No interval (sizes that do not rise, or a square that is not a number) leaves 0, so
        // the MU is refused rather than given with an unknown wedge factor.
        for (size_t i = 0; i < n; ++i) {
            const double step = sizes[i + 1] - sizes[i];
            if (sizes[i] <= square && square < sizes[i + 1] && step > 0.0) {
                central = factors[i] + (square - sizes[i]) / step * (factors[i + 1] - factors[i]);
                break;
            }
        }
    }

    WedgeAtPoint at;
    at.central = central;
    at.s = s;
    if (!wedge->offaxisDistance.empty()) {
        at.factor = central * InterpolateOffaxisWedgeFactor(wedge, s, &beam->name);
    } else if (s == 0.0) {
        at.factor = central;
    } else {
        const bool thick = s > 0.0;
        const double end = thick ? wedge->thickEndfactor : wedge->thinEndFactor;
        at.factor = central + (std::abs(s) / halfWidth) * (end - central);
        at.towardEstimatedEnd = thick ? wedge->thickEndEstimated : wedge->thinEndEstimated;
    }
    return at;
}

// The physical wedge at index among the beam's modifiers at (x, y); 1 for no wedge.
double PhysicalWedgeFactor(const std::shared_ptr<FieldClass> &field,
                           const std::shared_ptr<BeamClass> &beam, int32_t index, double x,
                           double y)
{
    if (!beam || index < 0 || size_t(index) >= beam->modifiers.size())
        return 1.0;
    return CalcWedgeFactor(beam, beam->modifiers[size_t(index)], field, x, y);
}

} // namespace

double CalcWedgeFactor(const std::shared_ptr<BeamClass> &beam,
                       const std::shared_ptr<ModifierClass> &wedge,
                       const std::shared_ptr<FieldClass> &field, double x, double y)
{
    return PhysicalWedgeAt(beam, wedge, field, x, y).factor;
}

double InterpolateOffaxisWedgeFactor(const std::shared_ptr<ModifierClass> &wedge, double s,
                                     const QString *beamName)
{
    if (!wedge)
        return 1.0;
    const auto &distances = wedge->offaxisDistance;
    const auto &corrections = wedge->offaxisFactor;
    const size_t count = std::min(distances.size(), corrections.size());
    if (count == 0)
        return 1.0;
    const size_t n = count - 1;
    if (s < distances[0] || s > distances[n]) {
        OutOfDataSource source;
        source.table = "off-axis table of wedge";
        source.part = &wedge->name;
        source.beam = beamName;
        NoteOutOfData(source, OutOfDataQuantity::OffAxisDistance, s, distances[0], distances[n]);
        return s < distances[0] ? corrections[0] : corrections[n];
    }
    if (s >= distances[n])
        return corrections[n];
    for (size_t i = 0; i < n; ++i) {
        const double step = distances[i + 1] - distances[i];
        if (distances[i] <= s && s < distances[i + 1] && step > 0.0)
            return corrections[i] +
                   (s - distances[i]) / step * (corrections[i + 1] - corrections[i]);
    }
    return 1.0;
}

double GetWedgeFactor(const std::shared_ptr<FieldClass> &field,
                      const std::shared_ptr<BeamClass> &beam, int32_t &index)
{
    if (DynamicWedgeSelected(field, beam)) {
        index = -1;
        const double offset = field->axisMode == FieldClass::kAxisOffAxis ? field->RxOffAxisY : 0.0;
        return DynamicWedgeFactor(field, beam, offset);
    }
    index = field ? GetWedgeIndex(beam, field->wedgeName) : -1;
    if (index < 0)
        return 1.0;
    const bool offAxis = field->axisMode == FieldClass::kAxisOffAxis;
    return PhysicalWedgeFactor(field, beam, index, offAxis ? field->RxOffAxisX : 0.0,
                               offAxis ? field->RxOffAxisY : 0.0);
}

double GetDPWedgeFactor(const std::shared_ptr<FieldClass> &field,
                        const std::shared_ptr<BeamClass> &beam, double x, double y)
{
    if (DynamicWedgeSelected(field, beam))
        return DynamicWedgeFactor(field, beam, y);
    const int32_t index = field ? GetWedgeIndex(beam, field->wedgeName) : -1;
    if (index < 0)
        return 1.0;
    return PhysicalWedgeFactor(field, beam, index, x, y);
}

bool WedgeFactorWithinData(const std::shared_ptr<FieldClass> &field,
                           const std::shared_ptr<BeamClass> &beam, double x, double y)
{
    // A scope of its own: the question is asked outside any calculation, and what it records
    // must not reach one that happens to be open.
    const OutOfDataScope scope;
    GetDPWedgeFactor(field, beam, x, y);
    return scope.Entries().empty();
}

std::optional<WedgeFactorEstimate> EstimatedWedgeFactorAt(const std::shared_ptr<FieldClass> &field,
                                                          const std::shared_ptr<BeamClass> &beam,
                                                          double x, double y)
{
    if (!field || !beam || DynamicWedgeSelected(field, beam))
        return std::nullopt;
    const int32_t index = GetWedgeIndex(beam, field->wedgeName);
    if (index < 0 || size_t(index) >= beam->modifiers.size())
        return std::nullopt;
    const auto &wedge = beam->modifiers[size_t(index)];
    const WedgeAtPoint at = PhysicalWedgeAt(beam, wedge, field, x, y);
    if (!at.towardEstimatedEnd ||
        !(std::abs(at.factor - at.central) > kWedgeEstimateTolerance * std::abs(at.central)))
        return std::nullopt;
    return WedgeFactorEstimate{wedge->name, at.s, at.factor, at.central};
}

std::optional<WedgeFactorEstimate>
EstimatedWedgeFactorAtRx(const std::shared_ptr<FieldClass> &field,
                         const std::shared_ptr<BeamClass> &beam)
{
    if (!field || field->axisMode != FieldClass::kAxisOffAxis)
        return std::nullopt;
    return EstimatedWedgeFactorAt(field, beam, field->RxOffAxisX, field->RxOffAxisY);
}

namespace {

QString Quoted(const QString &text)
{
    return QStringLiteral("\"") + text + QStringLiteral("\"");
}

QString EndOf(const WedgeFactorEstimate &estimate)
{
    return estimate.s > 0.0 ? QStringLiteral("thick") : QStringLiteral("thin");
}

// The distance along the wedge (cm at the isocentre) with one or two decimals: 3.0, 0.25.
QString DistanceOf(const WedgeFactorEstimate &estimate)
{
    return FormatNumber(std::abs(estimate.s), "0.0#");
}

} // namespace

QString WedgeEstimateText(const WedgeFactorEstimate &estimate, const QString &beamName)
{
    return QStringLiteral("The factor %1 of wedge %2 of %3 at %4 cm off axis toward its %5 end "
                          "was estimated without data (%6 on the axis): the beam data give no "
                          "off-axis table and no %5-end factor.")
        .arg(FormatNumber(estimate.factor, "0.000"), Quoted(estimate.wedge), Quoted(beamName),
             DistanceOf(estimate), EndOf(estimate), FormatNumber(estimate.central, "0.000"));
}

QString WedgeEstimateNote(const WedgeFactorEstimate &estimate)
{
    return QStringLiteral("factor of wedge %1 at %2 cm toward its %3 end estimated without data")
        .arg(Quoted(estimate.wedge), DistanceOf(estimate), EndOf(estimate));
}

QString GetWedgeName(const std::shared_ptr<FieldClass> &field)
{
    if (!field || !field->pBeam)
        return QString();
    QString text = field->wedgeName;
    if (!gVarianEDW)
        return text;
    const QString &edwName = gVarianEDW->name;
    const QString &beamEDWName = field->pBeam->EDWName;
    const bool dynamic = field->wedgeName.compare(edwName, Qt::CaseInsensitive) == 0 &&
                         !beamEDWName.isEmpty() && !edwName.isEmpty() &&
                         beamEDWName.compare(edwName, Qt::CaseInsensitive) == 0;
    if (!dynamic)
        return text;
    double angle = 0.0; // degrees
    if (!ReadWholeNumber(field->EDWAngle, angle)) {
        text += QStringLiteral("?");
    } else if (field->wedgeOrientation == FieldClass::kWedgeHeelX1 ||
               field->wedgeOrientation == FieldClass::kWedgeHeelX2) {
        text += QStringLiteral("?");
    } else if (field->wedgeOrientation == FieldClass::kWedgeHeelY1 ||
               field->wedgeOrientation == FieldClass::kWedgeHeelY2) {
        text += FormatNumber(angle, QStringLiteral("##"));
    }
    return text;
}
