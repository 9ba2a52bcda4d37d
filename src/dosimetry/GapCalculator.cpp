#include "dosimetry/GapCalculator.h"

#include "beamdata/BeamAccessors.h"
#include "beamdata/BeamDataLookups.h"
#include "core/BeamClass.h"
#include "core/Colors.h"
#include "core/MachineClass.h"
#include "core/PatientState.h"
#include "core/TreatmentUnitsState.h"
#include "document/FieldClass.h"
#include "document/PatientClass.h"
#include "document/SetupClass.h"
#include "dosimetry/FieldFactors.h"
#include "dosimetry/FieldMask.h"
#include "dosimetry/FieldSizeProjections.h"
#include "platform/NumberFormat.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace {

std::shared_ptr<PatientClass> CurrentPatient()
{
    if (gPatientIndex < 0 || size_t(gPatientIndex) >= gPatients.size())
        return nullptr;
    return gPatients[size_t(gPatientIndex)];
}

std::shared_ptr<FieldClass> PatientField(const std::shared_ptr<PatientClass> &patient,
                                         int32_t index)
{
    if (!patient || index < 0 || size_t(index) >= patient->field.size())
        return nullptr;
    return patient->field[size_t(index)];
}

// The beam of a photon field's unit, or nothing when the unit or the beam is missing.
std::shared_ptr<BeamClass> FieldBeam(const std::shared_ptr<FieldClass> &field)
{
    const int32_t unitIndex = GetMachineIndex(gMachines, field->machineName);
    if (unitIndex < 0)
        return nullptr;
    const auto &unit = gMachines[size_t(unitIndex)];
    const int32_t beamIndex =
        GetBeamIndex(unit, field->beamName[size_t(std::clamp(field->modality, 0, 2))]);
    if (beamIndex < 0)
        return nullptr;
    return unit->beam[size_t(beamIndex)];
}

// One side's load: the steps shared by both sides. Answers the loaded field (and its beam
// through `beam`) when the load reached the jaws; nothing when it stopped earlier.
std::shared_ptr<FieldClass> LoadSide(int32_t fieldIndex, int32_t jawIndex, QString &fieldName,
                                     QString &jawName, std::shared_ptr<BeamClass> &beam,
                                     double &ssd, double &proximal, double &distal)
{
    fieldName.clear();
    jawName.clear();
    const auto field = PatientField(CurrentPatient(), fieldIndex);
    if (!field || field->modality != FieldClass::kModalityPhoton)
        return nullptr;
    fieldName = field->fieldLabel;
    const auto fieldBeam = FieldBeam(field);
    if (!fieldBeam)
        return nullptr;
    beam = fieldBeam;

    double X1 = 0.0, X2 = 0.0, Y1 = 0.0, Y2 = 0.0;
    CalcFSatSkin(field, GetBeamIsocenter(beam), X1, X2, Y1, Y2);
    ssd = field->SSD;
    switch (jawIndex) {
    case 1:
        jawName = GetJawX1name(beam);
        proximal = X1;
        distal = X2;
        break;
    case 2:
        jawName = GetJawX2name(beam);
        proximal = X2;
        distal = X1;
        break;
    case 3:
        jawName = GetJawY1name(beam);
        proximal = Y1;
        distal = Y2;
        break;
    case 4:
        jawName = GetJawY2name(beam);
        proximal = Y2;
        distal = Y1;
        break;
    default:
        break;
    }
    return field;
}

QString FieldInSentence(int32_t index, const QString &name)
{
    if (index < 0)
        return QStringLiteral("an unknown");
    if (name.isEmpty())
        return QStringLiteral("the #") + QString::number(index + 1);
    return QStringLiteral("the ") + name;
}

QString JawInSentence(const QString &name)
{
    return name.isEmpty() ? QStringLiteral("an unknown") : QStringLiteral("the ") + name;
}

bool Usable(double v)
{
    return std::isfinite(v);
}

} // namespace

void GapValues::InitValues()
{
    jaw1Index = 3;
    jaw2Index = 4;
    pBeam1.reset();
    pBeam2.reset();
    max1 = max2 = 20.0;
    SSD1 = SSD2 = 100.0;
    field1ProximalJaw = field1DistalJaw = field2DistalJaw = field2ProximalJaw = d = 5.0;
    zoomFactor = 1.0;
    field1Index = field2Index = -1;
    field1Name.clear();
    field2Name.clear();
}

void GapValues::Calc()
{
    // The quotient first, then the distance: the order the sheet's hand checks use.
    S1 = SSD1 > 0.0 ? field1ProximalJaw * (d / SSD1) : 0.0;
    S2 = SSD2 > 0.0 ? field2ProximalJaw * (d / SSD2) : 0.0;
    result = S1 + S2;
}

QString GapValues::ResultLine() const
{
    const QString mask = QStringLiteral("-##.00");
    return QStringLiteral("Gap = ") + FormatNumber(S1, mask) + QStringLiteral("(S1) + ") +
           FormatNumber(S2, mask) + QStringLiteral("(S2) = ") + FormatNumber(result, mask) +
           QStringLiteral(" cm");
}

bool GapValues::ResultIncomplete() const
{
    return !(SSD1 > 0.0) || !(SSD2 > 0.0);
}

void GapValues::SelectField1()
{
    const auto field = LoadSide(field1Index, jaw1Index, field1Name, jaw1Name, pBeam1, SSD1,
                                field1ProximalJaw, field1DistalJaw);
    if (field)
        d = GetRxCalcDepth(field, pBeam1);
}

void GapValues::SelectField2()
{
    LoadSide(field2Index, jaw2Index, field2Name, jaw2Name, pBeam2, SSD2, field2ProximalJaw,
             field2DistalJaw);
}

std::shared_ptr<BeamClass> GapValues::JawBeam(int side) const
{
    const auto field = PatientField(CurrentPatient(), side == 1 ? field1Index : field2Index);
    if (field && field->modality == FieldClass::kModalityPhoton)
        if (auto beam = FieldBeam(field))
            return beam;
    return gSetup ? gSetup->pBeam : nullptr;
}

QString GapValues::AdjoinSentence() const
{
    return QStringLiteral("Adjoin ") + JawInSentence(jaw1Name) + QStringLiteral(" jaw of ") +
           FieldInSentence(field1Index, field1Name) + QStringLiteral(" field with ") +
           JawInSentence(jaw2Name) + QStringLiteral(" jaw of ") +
           FieldInSentence(field2Index, field2Name) + QStringLiteral(" field.");
}

QStringList GapFieldMenuRows(const std::shared_ptr<PatientClass> &patient)
{
    QStringList rows{QStringLiteral("none")};
    if (!patient)
        return rows;
    for (size_t i = 0; i < patient->field.size(); ++i) {
        const auto &field = patient->field[i];
        if (!field)
            continue;
        QString row = QString::number(i + 1);
        if (field->modality != FieldClass::kModalityPhoton)
            row += QStringLiteral(" (electron field)");
        else if (!field->fieldLabel.isEmpty())
            row += QStringLiteral(" (") + field->fieldLabel + QStringLiteral(")");
        rows << row;
    }
    return rows;
}

int32_t GapFieldMenuRowOf(const std::shared_ptr<PatientClass> &patient, const QString &name)
{
    int32_t row = 0, match = 0;
    if (!patient)
        return 0;
    for (const auto &field : patient->field) {
        if (!field)
            continue;
        ++row;
        if (field->fieldLabel.compare(name, Qt::CaseInsensitive) == 0)
            match = row;
    }
    return match;
}

int32_t GapValidFieldIndex(const std::shared_ptr<PatientClass> &patient, int32_t index)
{
    const auto field = PatientField(patient, index);
    return field && field->modality == FieldClass::kModalityPhoton ? index : -1;
}

QStringList GapJawMenuRows(const std::shared_ptr<BeamClass> &beam)
{
    return {GetJawX1name(beam), GetJawX2name(beam), GetJawY1name(beam), GetJawY2name(beam)};
}

double GapArrowStep(double value, bool up, bool controlHeld, double floor, double ceiling)
{
    const double step = controlHeld ? 1.0 : 0.5;
    if (up)
        return value + step > ceiling ? ceiling : value + step;
    return value - step < floor ? floor : value - step;
}

double GapDistanceCeiling(const std::shared_ptr<BeamClass> &beam, double fallback)
{
    return beam ? 0.5 * beam->maxFieldLength : fallback;
}

void DrawGapPicture(QImage *picture, const GapValues &gap)
{
    if (!picture || picture->isNull())
        return;
    const double w = picture->width();
    const double h = picture->height();
    QPainter p(picture);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.fillRect(QRect(0, 0, int(w), int(h)), gWhiteC);

    const int cx = int(w * 0.5);
    const int cy = int(h * 0.5);
    const double L1 = gap.field1ProximalJaw, D1 = gap.field1DistalJaw;
    const double L2 = gap.field2ProximalJaw, D2 = gap.field2DistalJaw;
    const double k = gap.zoomFactor * w / (L1 + D1 + D2 + L2 + 2.0);
    // Pixels per cm must be a positive finite number for any geometry (negative jaws can make
    // the divisor 0 or negative): without it only the centre and skin lines are drawn.
    const bool scaled = Usable(k) && k > 0.0;
    auto px = [](double v) { return RoundPixel(v); };

    struct Wedge
    {
        bool drawn = false;
        QPoint source, abutting, opposite;
    };
    // A side's wedge: its opposite edge divides by the SSD, so a side with SSD not above 0
    // has none.
    auto wedge = [&](double L, double D, double S, double ssd, int dir) {
        Wedge wg;
        if (!scaled || !(ssd > 0.0))
            return wg;
        const double values[] = {k * (L + S), k * ssd, 1.1 * k * (L + S),
                                 1.1 * k * (D + D * gap.d / ssd), 1.1 * k * (ssd + gap.d)};
        for (double v : values)
            if (!Usable(v))
                return wg;
        const int xs = cx - dir * px(values[0]);
        const int ys = cy - px(values[1]);
        const int xa = px(values[2]);
        const int xo = px(values[3]);
        const int yb = px(values[4]);
        wg.drawn = true;
        wg.source = QPoint(xs, ys);
        wg.abutting = QPoint(xs + dir * xa, ys + yb);
        wg.opposite = QPoint(xs - dir * xo, ys + yb);
        return wg;
    };
    const Wedge left = wedge(L1, D1, gap.S1, gap.SSD1, +1);
    const Wedge right = wedge(L2, D2, gap.S2, gap.SSD2, -1);
    const int axisEnd = scaled ? cy + px(k) : cy;

    auto fillWedge = [&](const Wedge &wg, const QColor &colour) {
        if (!wg.drawn)
            return;
        QPainterPath path;
        path.moveTo(wg.source);
        path.lineTo(wg.abutting);
        path.lineTo(wg.opposite);
        path.closeSubpath();
        QColor fill = colour;
        fill.setAlphaF(0.5);
        p.fillPath(path, fill);
    };
    fillWedge(left, gPalePinkC);
    if (left.drawn) {
        p.setPen(gRedC);
        p.drawLine(left.source.x(), left.source.y(), left.source.x(), axisEnd);
    }
    fillWedge(right, gPaleBlueC);
    if (right.drawn) {
        p.setPen(gBlueC);
        p.drawLine(right.source.x(), right.source.y(), right.source.x(), axisEnd);
    }

    p.setPen(gGraphLineC);
    p.drawLine(cx, 0, cx, int(h));
    if (scaled && Usable(gap.d))
        for (int i = 1; i <= gap.d + 2.0 && i < 10000; ++i) {
            const int y = cy + px(k * i);
            p.drawLine(cx - 4, y, cx + 4, y);
        }

    p.setPen(gBlackC);
    p.drawLine(0, cy, int(w), cy);
    if (scaled) {
        // Ticks beyond the picture are not drawn, and wild distances are not walked to their
        // end: at most kMaxTicks ticks a side.
        constexpr double kMaxTicks = 10000.0;
        const double leftRun = std::min({L1 + D1, w / k + 1.0, kMaxTicks});
        const double rightRun = std::min({D2 + L2, w / k + 1.0, kMaxTicks});
        for (int i = 0; i <= leftRun; ++i) {
            const int x = cx - px(k * i);
            p.drawLine(x, cy, x, cy - 4);
        }
        for (int i = 1; i <= rightRun; ++i) {
            const int x = cx + px(k * i);
            p.drawLine(x, cy, x, cy - 4);
        }
    }
    for (const Wedge *wg : {&right, &left}) {
        if (!wg->drawn)
            continue;
        p.drawLine(wg->source, wg->abutting);
        p.drawLine(wg->source, wg->opposite);
    }

    if (scaled && Usable(k * gap.S1) && Usable(k * gap.S2)) {
        p.setPen(gBrightRedC);
        p.drawLine(cx - px(k * gap.S1), cy, cx + px(k * gap.S2), cy);
    }
}
