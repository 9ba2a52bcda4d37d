#include "present/DepthDoseGraphs.h"

#include "beamdata/BeamDataLookups.h"
#include "beamdata/TableInterpolation.h"
#include "core/BeamClass.h"
#include "core/Colors.h"
#include "core/ConeClass.h"
#include "core/MachineClass.h"
#include "core/PatientState.h"
#include "core/TreatmentUnitsState.h"
#include "document/FieldClass.h"
#include "document/PatientClass.h"
#include "document/SetupClass.h"
#include "dosimetry/FieldFactors.h"
#include "dosimetry/FieldMask.h"
#include "dosimetry/MixedFieldDose.h"
#include "platform/NumberFormat.h"
#include "present/GraphNotes.h"

#include <QStringList>
#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>

namespace {

constexpr int kPoints = 10;
// Loops over depths stop here whatever the data say, so a wild depth in a table cannot hang
// the window.
constexpr int kMaxSteps = 20000;

std::shared_ptr<BeamClass> FieldBeam(const std::shared_ptr<FieldClass> &field)
{
    if (!field)
        return nullptr;
    const int32_t unitIndex = GetMachineIndex(gMachines, field->machineName);
    if (unitIndex < 0)
        return nullptr;
    const auto &unit = gMachines[size_t(unitIndex)];
    const int32_t modality = std::clamp(field->modality, 0, 2);
    const int32_t beamIndex = GetBeamIndex(unit, field->beamName[size_t(modality)]);
    if (beamIndex < 0)
        return nullptr;
    return unit->beam[size_t(beamIndex)];
}

std::shared_ptr<PatientClass> CurrentPatient()
{
    if (gPatientIndex < 0 || size_t(gPatientIndex) >= gPatients.size())
        return nullptr;
    return gPatients[size_t(gPatientIndex)];
}

QString BeamNameOf(const std::shared_ptr<FieldClass> &field)
{
    return field->beamName[size_t(std::clamp(field->modality, 0, 2))];
}

// A table cell, 0 where the table has no such cell.
double Cell(const std::vector<std::vector<double>> &table, size_t row, size_t column)
{
    return row < table.size() && column < table[row].size() ? table[row][column] : 0.0;
}

void CentredText(GraphFrame &frame, const GraphTextMeasure &m, const QString &text, int x, int y,
                 const QColor &colour)
{
    frame.Text(text, x - int(m.Width(text, kPoints, false) * 0.5), y, colour);
}

// One caption on a line of captions: its text, its left end and its width (pixels).
struct AxisCaption
{
    QString text;
    int x = 0;
    int width = 0;
};

AxisCaption Centred(const GraphTextMeasure &m, const QString &text, int x)
{
    const int w = m.Width(text, kPoints, false);
    return {text, x - int(w * 0.5), w};
}

// Moves the captions of one line apart, keeping their order by position, so that a blank of
// kCaptionGap pixels stands between neighbours (a caption that ends with a blank, "Bolus ",
// brings its own); each moves as little as it can, and none leaves [left, right) when the line
// has room for them all.
constexpr int kCaptionGap = 4;
int GapAfter(const AxisCaption &caption)
{
    return caption.text.endsWith(QLatin1Char(' ')) ? 0 : kCaptionGap;
}
void SpreadCaptions(std::vector<AxisCaption> &captions, int left, int right)
{
    std::stable_sort(captions.begin(), captions.end(),
                     [](const AxisCaption &a, const AxisCaption &b) { return a.x < b.x; });
    // Rightward from the left end, then leftward from the right end.
    int from = left;
    for (AxisCaption &caption : captions) {
        caption.x = std::max(caption.x, from);
        from = caption.x + caption.width + GapAfter(caption);
    }
    int to = right;
    for (auto it = captions.rbegin(); it != captions.rend(); ++it) {
        it->x = std::min(it->x, to - it->width);
        if (std::next(it) != captions.rend())
            to = it->x - GapAfter(*std::next(it));
    }
}

// A text whose right end stands 32 pixels inside the rectangle's right edge.
void RightText(GraphFrame &frame, const GraphTextMeasure &m, const QString &text, const QRect &rect,
               int baseline, const QColor &colour)
{
    frame.Text(text, rect.left() + rect.width() - m.Width(text, kPoints, false) - 32, baseline,
               colour);
}

// The words of `text` set on lines no wider than `width` pixels, each line as full as it can
// be; a word wider than the line stands on a line of its own.
QStringList WrappedLines(const GraphTextMeasure &m, const QString &text, int width)
{
    QStringList lines;
    QString line;
    for (const QString &word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QString longer = line.isEmpty() ? word : line + QLatin1Char(' ') + word;
        if (line.isEmpty() || m.Width(longer, kPoints, false) <= width) {
            line = longer;
            continue;
        }
        lines << line;
        line = word;
    }
    if (!line.isEmpty())
        lines << line;
    return lines;
}

// One note of the note line and the colour it is drawn in.
struct GraphNote
{
    QString text;
    QColor colour;
};

void NoSelectionPage(GraphFrame &frame, const QRect &rect, const GraphTextMeasure &m)
{
    frame.Fill(rect, gWhiteC);
    const QString text = QStringLiteral("No beam energy selected");
    const int x = rect.left() + (int(rect.width() * 0.5) - m.Width(text, 20, false) / 2);
    frame.Text(text, x, rect.top() + int(rect.height() * 0.5), gBlackC, 20, false);
}

// The axis graph shared by the photon and the electron field: `maxDepth` the depth range (cm)
// and `sample` the sampling, which calls `take` at each depth below the skin in order.
// `tabulatedDmax` (cm, NaN when there is none) is the depth of maximum dose the beam data state
// for an electron cone; the curve joins the rows of the cone's depth-dose table, so its peak
// lies on a row and may differ from it: the graph then says which is which.
// `invalidNote` says which MU the doses rest on is invalid (SummedMUNote), empty when none.
GraphFrame AxisGraph(const std::shared_ptr<FieldClass> &field,
                     const std::shared_ptr<BeamClass> &beam, double rxDepth, double maxDepth,
                     const QRect &rect, const QColor &background, const GraphTextMeasure &m,
                     const std::function<void(const std::function<void(double)> &)> &sample,
                     const QString &invalidNote,
                     double tabulatedDmax = std::numeric_limits<double>::quiet_NaN())
{
    GraphFrame frame;
    frame.Fill(rect, background);
    const int left = rect.left(), top = rect.top(), width = rect.width(), height = rect.height();
    const int textHeight = m.Height(kPoints, false);
    const int ascent = m.Ascent(kPoints, false);
    const int halfAscent = int(ascent * 0.5);

    const int plotLeftMargin =
        std::max(int(m.Width(QStringLiteral("100"), kPoints, false) + 8), 32);
    const int plotWidth = width - plotLeftMargin - 16;
    const int plotBottomMargin = std::max(textHeight + 2, 16);
    const int plotLeft = left + plotLeftMargin;
    const int plotBottom = top + height - plotBottomMargin - ascent;
    // The captions (title, marker, note) have a band of their own above the plot, so that no
    // grid line or marker line runs through them.
    const int captionTop = top + 4;
    const int plotRight = plotLeft + plotWidth;
    const int plotCenterX = TruncPixel(plotLeft + plotWidth / 2.0);
    const double bolus = field->bolus;

    // Without a depth range there is no depth scale: the percent scale alone is drawn and the
    // window keeps its last results.
    const bool scaled = std::isfinite(maxDepth) && maxDepth > 0.0 && plotWidth > 0;
    const double pxPerCm = scaled ? plotWidth / maxDepth : 0.0;

    int32_t mixCount = 0;
    std::vector<double> doses, depths;
    double doseMax = 0.0, depthOfMax = 0.0;
    if (scaled)
        sample([&](double d) {
            const double dose = GetMixedDose(field, beam, d, d, mixCount);
            if (doseMax < dose) {
                doseMax = dose;
                depthOfMax = d;
            }
            doses.push_back(dose);
            depths.push_back(d);
        });
    frame.sampleCount = int32_t(doses.size());
    frame.doseMax = doseMax;
    frame.depthOfMax = depthOfMax;

    // What the curve rests on, in the order a physicist needs it: an MU that is not valid, a
    // curve in water beside a prescription at a calculation depth, then the tabulated Dmax when
    // the curve's peak stands elsewhere (0.05 cm, the caption's rounding).
    std::vector<GraphNote> notes;
    if (!invalidNote.isEmpty())
        notes.push_back({invalidNote, gBrightRedC});
    if (const QString water = WaterDepthNote(field, beam); !water.isEmpty())
        notes.push_back({water, gBlackC});
    if (scaled && std::isfinite(tabulatedDmax) && !doses.empty() &&
        std::abs(tabulatedDmax - depthOfMax) >= 0.05)
        notes.push_back({QStringLiteral("tabulated Dmax = ") +
                             FormatNumber(tabulatedDmax, QStringLiteral("#0.0")) +
                             QStringLiteral(" cm; curve: table rows joined"),
                         gBlackC});
    // Each note on as many lines as it needs between the percent labels' margin and the 32
    // pixels the captions keep from the right edge.
    const int noteWidth = std::max(width - 32 - 4, 1);
    std::vector<GraphNote> noteLines;
    QStringList noteTexts;
    for (const GraphNote &note : notes) {
        noteTexts << note.text;
        for (const QString &line : WrappedLines(m, note.text, noteWidth))
            noteLines.push_back({line, note.colour});
    }
    const int captionLines = 2 + int(noteLines.size());
    const int plotTop = captionTop + captionLines * textHeight + 2;
    const int plotHeight = std::max(plotBottom - plotTop, 1);
    const double pxPerPercent = 0.01 * plotHeight;

    int skinX = TruncPixel(plotLeft + pxPerCm * bolus);
    if (skinX > plotRight)
        skinX = plotRight;
    int rxX = 0;
    if (field->RxMode == FieldClass::kRxAtDepth)
        rxX = TruncPixel(skinX + pxPerCm * rxDepth);
    else if (field->RxMode == 1)
        rxX = TruncPixel(plotLeft + pxPerCm * rxDepth);
    if (rxX > plotRight)
        rxX = plotRight;

    if (scaled) {
        frame.Fill(QRect(plotLeft, plotBottom - plotHeight, rxX - plotLeft, plotHeight),
                   gPalePinkC);
        if (bolus != 0.0)
            frame.Fill(QRect(plotLeft, plotBottom - plotHeight, skinX - plotLeft, plotHeight),
                       gBeigeC);
    }
    frame.Line(plotLeft, plotBottom, plotRight, plotBottom, gBlackC);
    frame.Line(plotLeft, plotBottom, plotLeft, plotBottom - plotHeight, gBlackC);
    const int labelY = plotBottom + textHeight + ascent + 2;

    if (scaled) {
        // The captions under the axis: where each would stand on its own, then moved along the
        // line just enough that none overprints another (Rx a few millimetres below the skin
        // stands within a word of it on a small graph). The lines under the axis still mark
        // the exact depths.
        std::vector<AxisCaption> captions;
        if (bolus != 0.0) {
            const QString bolusText = QStringLiteral("Bolus ");
            // The label starts at the plot's left edge when it fits over the bolus, else it
            // ends at the skin line.
            captions.push_back({bolusText,
                                std::min(plotLeft, skinX - m.Width(bolusText, kPoints, false)),
                                m.Width(bolusText, kPoints, false)});
            captions.push_back(
                {QStringLiteral("Skin"), skinX, m.Width(QStringLiteral("Skin"), kPoints, false)});
        } else {
            captions.push_back(Centred(m, QStringLiteral("Skin"), skinX));
        }
        captions.push_back(Centred(m, QStringLiteral("Rx"), rxX));
        captions.push_back(Centred(m, QStringLiteral("Depth (cm)"), plotCenterX));
        SpreadCaptions(captions, left, left + width);
        for (const AxisCaption &caption : captions)
            frame.Text(caption.text, caption.x, labelY, gBlackC);

        frame.Line(skinX, plotBottom, skinX, plotBottom + 4, gBlackC);
        if (bolus != 0.0 && plotLeft < skinX)
            frame.Line(skinX, plotBottom - 1, skinX, plotBottom - plotHeight, gRedC);
        frame.Line(rxX, plotBottom, rxX, plotBottom + 4, gBlackC);
        if (plotLeft < rxX)
            frame.Line(rxX, plotBottom - 1, rxX, plotBottom - plotHeight, gRedC);
    }

    // Every tick is drawn; on a short graph only every second (or fifth ...) tick is
    // labelled, so that the labels stand a line apart and never overprint one another.
    const double tickSpacing = pxPerPercent * 10.0;
    const int labelEvery =
        tickSpacing > 0.0 ? std::max(1, int(std::ceil(textHeight / tickSpacing))) : 1;
    for (int p = 0; p <= 100; p += 10) {
        const int y = TruncPixel(plotBottom - pxPerPercent * p);
        frame.Line(plotLeft, y, plotLeft + 4, y, gBlackC);
        if (p > 0)
            frame.Line(plotLeft + 5, y, plotRight, y, gGraphLineC);
        if ((p / 10) % labelEvery == 0)
            frame.Text(FormatNumber(p, QStringLiteral("###")), left + 4, y + halfAscent, gBlackC);
    }
    // The notes stand even without a depth scale: what they say holds of the field.
    for (size_t i = 0; i < noteLines.size(); ++i)
        RightText(frame, m, noteLines[i].text, rect,
                  captionTop + (2 + int(i)) * textHeight + ascent, noteLines[i].colour);
    frame.note = noteTexts.join(QLatin1Char('\n'));
    if (!scaled)
        return frame;

    int n = 0;
    for (double t = 0.0; t <= maxDepth - bolus && n < kMaxSteps; t += 1.0, ++n) {
        const int x = skinX + RoundPixel(pxPerCm * t);
        frame.Line(x, plotBottom, x, plotBottom - 4, gBlackC);
        if (plotLeft < x)
            frame.Line(x, plotBottom - 5, x, plotBottom - plotHeight, gGraphLineC);
        if (n % 2 == 0)
            CentredText(frame, m, FormatNumber(t, QStringLiteral("##.0")), x,
                        plotBottom + ascent + 2, gBlackC);
    }

    // A largest dose of 0 (a field without MU) gives no per cent scale: no curve, no marker.
    const bool hasDose = std::isfinite(doseMax) && doseMax > 0.0;
    auto yOf = [&](double dose) {
        return plotBottom - RoundPixel(pxPerPercent * 100.0 * dose / doseMax);
    };
    if (hasDose)
        for (size_t i = 1; i < doses.size(); ++i)
            frame.Line(skinX + RoundPixel(pxPerCm * depths[i - 1]), yOf(doses[i - 1]),
                       skinX + RoundPixel(pxPerCm * depths[i]), yOf(doses[i]), gBrightRedC);

    QString title = BeamNameOf(field);
    if (mixCount > 0)
        if (const auto patient = CurrentPatient())
            for (size_t i = 0; i < patient->field.size(); ++i) {
                const auto &other = patient->field[i];
                if (other && int32_t(i) != field->index && other->mix)
                    title += QStringLiteral("+") + BeamNameOf(other);
            }

    int32_t markerX = skinX + RoundPixel(pxPerCm * field->PDDDepth);
    int32_t markerY = plotBottom;
    // Depths are told from the skin, in both prescription modes: the word of the prescription's
    // own "from skin" button.
    if (field->RxMode == FieldClass::kRxAtDepth || field->RxMode == FieldClass::kRxAtDmax) {
        title += QStringLiteral(", max=") + FormatNumber(doseMax, QStringLiteral("###.0")) +
                 QStringLiteral(" cGy at ") + FormatNumber(depthOfMax, QStringLiteral("-##.0")) +
                 QStringLiteral(" cm from skin");
        RightText(frame, m, title, rect, captionTop + ascent, gBlackC);
        frame.title = title;

        const double doseAt = GetMixedDose(field, beam, field->PDDDepth, field->PDDDepth, mixCount);
        if (hasDose) {
            markerY = yOf(doseAt);
            frame.Oval(QRect(markerX - 4, markerY - 4, 9, 9), gBrightBlueC);
            frame.Line(markerX - 1, markerY, markerX + 1, markerY, gBrightBlueC);
            frame.Line(markerX, plotBottom, markerX, plotBottom - plotHeight, gBrightBlueC);
        }
        const QString markerText =
            QStringLiteral("dose=") + FormatNumber(doseAt, QStringLiteral("###.0")) +
            QStringLiteral(" cGy at ") + FormatNumber(field->PDDDepth, QStringLiteral("-##.0")) +
            QStringLiteral(" cm from skin");
        RightText(frame, m, markerText, rect, captionTop + textHeight + ascent, gBrightBlueC);
        frame.markerText = markerText;
    }

    frame.resultsWritten = true;
    frame.results = {markerX, markerY, skinX, pxPerCm, maxDepth};
    return frame;
}

GraphFrame BeamDataCurves(bool tmr, const std::shared_ptr<FieldClass> &field, const QRect &rect,
                          const QColor &background, const GraphTextMeasure &m)
{
    GraphFrame frame;
    frame.Fill(rect, background);
    const auto beam = FieldBeam(field);
    if (!beam)
        return frame;
    const auto &table = tmr ? beam->TMR : beam->PDD;
    const int left = rect.left(), top = rect.top(), width = rect.width(), height = rect.height();
    const int a = m.Ascent(kPoints, false);
    const int t = m.Height(kPoints, false);
    const int L = std::max(
        int(m.Width(tmr ? QStringLiteral("1.0") : QStringLiteral("100"), kPoints, false) + 8), 32);
    const int B = std::max(t + 2, 16);
    const int PW = width - L - 16;
    const int PH = height - B - a;
    const int X0 = left + L;
    const int Y0 = top + height - B;
    const int32_t columns = std::max(beam->numColumns, 0);
    const double lastSize = Cell(table, 0, size_t(columns));
    const int S = std::isfinite(lastSize) ? int(std::clamp(lastSize, -1.0e6, 1.0e6)) : 0;
    // A last field size below 1 cm gives no horizontal scale: no field-size ticks, no curves.
    const bool scaled = S > 0;
    const double hScale = scaled ? double(PW) / S : 0.0;
    const double vScale = PH * 0.01;

    frame.Line(X0, Y0, X0 + PW, Y0, gBlackC);
    frame.Line(X0, Y0, X0, Y0 - PH, gBlackC);
    for (int v = 0; v <= 100; v += 10) {
        const int yv = TruncPixel(Y0 - v * vScale);
        frame.Line(X0, yv, X0 + 4, yv, gBlackC);
        if (v > 0)
            frame.Line(X0 + 5, yv, X0 + PW, yv, gGraphLineC);
        const QString label = tmr ? FormatNumber(v * 0.01, QStringLiteral("#.0"))
                                  : FormatNumber(v, QStringLiteral("###"));
        frame.Text(label, left + 4, yv + int(a * 0.5), gBlackC);
    }
    if (scaled)
        for (int s = 0; s <= S && s < kMaxSteps; ++s) {
            const int xs = X0 + RoundPixel(s * hScale);
            frame.Line(xs, Y0, xs, Y0 - 4, gBlackC);
            if (s > 0)
                frame.Line(xs, Y0 - 5, xs, Y0 - PH, gGraphLineC);
            if (s % 2 == 0) {
                const QString label = FormatNumber(s, QStringLiteral("##.0"));
                frame.Text(label, xs - int(m.Width(label, kPoints, false) * 0.5), Y0 + a + 2,
                           gBlackC);
            }
        }

    const int n = int(table.size()) - 1;
    // A table with no depth row has no curve (and no step to darken by).
    if (scaled && n >= 1) {
        const int step = 255 / n;
        int red = 255;
        for (int i = 1; i <= n; ++i) {
            const QColor colour(red, 0, 0);
            const double d = Cell(table, size_t(i), 0);
            auto point = [&](int j) {
                const double s = Cell(table, 0, size_t(j));
                const double value =
                    tmr ? 100.0 * InterpolateTMRTable(beam, d, s) : InterpolatePDDTable(beam, d, s);
                return QPoint(X0 + RoundPixel(s * hScale), Y0 - RoundPixel(value * vScale));
            };
            QPoint previous = point(1);
            for (int j = 2; j <= columns; ++j) {
                const QPoint next = point(j);
                frame.Line(previous.x(), previous.y(), next.x(), next.y(), colour);
                previous = next;
            }
            red = std::max(red - step, 0);
        }
    }
    const QString name = BeamNameOf(field);
    frame.Text(name, left + width - m.Width(name, kPoints, false) - 32, top + a + 16, gBlackC);
    frame.title = name;
    return frame;
}

bool HasSelection(const std::shared_ptr<SetupClass> &setup)
{
    return setup && setup->pMachine && setup->pBeam && setup->pField;
}

} // namespace

QString SummedMUNote(const FieldClass &field, const std::vector<SummedFieldResult> &results)
{
    // A calculation that lists no cause is valid, or was never made (a field without a beam,
    // which adds nothing to the curve).
    const auto invalid = [](const SummedFieldResult &r) {
        return !r.result.valid && !r.result.warnings.isEmpty();
    };
    const SummedFieldResult *first = nullptr;
    for (const SummedFieldResult &r : results)
        if (r.index == field.index && invalid(r)) {
            first = &r;
            break;
        }
    if (!first)
        for (const SummedFieldResult &r : results)
            if (r.index != field.index && invalid(r)) {
                first = &r;
                break;
            }
    if (!first)
        return {};
    return InvalidMUNote(first->result.warnings.first(), first->result.cobalt,
                         first->index == field.index ? 0 : first->index + 1);
}

QString WaterDepthNote(const std::shared_ptr<FieldClass> &field,
                       const std::shared_ptr<BeamClass> &beam)
{
    if (!field || field->RxMode != FieldClass::kRxAtDepth)
        return {};
    const double calc = GetRxCalcDepth(field, beam); // cm below the skin
    const double phys = GetRxPhysDepth(field, beam); // cm below the skin
    if (calc == phys)
        return {};
    const QString mask = QStringLiteral("#0.0#");
    return QStringLiteral("Dose in water: Rx line at calc. depth ") + FormatNumber(calc, mask) +
           QStringLiteral(" cm; Rx point at ") + FormatNumber(phys, mask) +
           QStringLiteral(" cm from skin");
}

GraphFrame PhotonDepthDoseFrame(const std::shared_ptr<FieldClass> &field, const QRect &rect,
                                const QColor &background, const GraphTextMeasure &measure,
                                const std::vector<SummedFieldResult> &results)
{
    const auto beam = FieldBeam(field);
    if (!beam) {
        GraphFrame frame;
        frame.Fill(rect, background);
        return frame;
    }
    // The next-to-last depth of the PDD table, rounded; a table with fewer than two depth rows
    // has none.
    const auto &pdd = beam->PDD;
    double maxDepth = 0.0;
    if (pdd.size() >= 3)
        maxDepth = std::round(Cell(pdd, pdd.size() - 2, 0));
    const double bolus = field->bolus;
    return AxisGraph(
        field, beam, GetRxCalcDepth(field, beam), maxDepth, rect, background, measure,
        [&](const std::function<void(double)> &take) {
            int steps = 0;
            for (double d = 0.0 - bolus; d <= 3.9 - bolus && steps < kMaxSteps; d += 0.1, ++steps)
                take(d);
            for (double d = 4.0 - bolus; d <= maxDepth - bolus && steps < kMaxSteps;
                 d += 1.0, ++steps)
                take(d);
        },
        SummedMUNote(*field, results));
}

GraphFrame ElectronDepthDoseFrame(const std::shared_ptr<FieldClass> &field, const QRect &rect,
                                  const QColor &background, const GraphTextMeasure &measure,
                                  const std::vector<SummedFieldResult> &results)
{
    GraphFrame empty;
    empty.Fill(rect, background);
    const auto beam = FieldBeam(field);
    if (!beam)
        return empty;
    const double rxDepth = GetRxCalcDepth(field, beam);
    const int32_t coneIndex = GetConeIndex(beam, field->coneName);
    if (coneIndex < 0 || size_t(coneIndex) >= beam->cone.size() || !beam->cone[size_t(coneIndex)])
        return empty;
    const auto cone = beam->cone[size_t(coneIndex)];
    // A cone without tabulated depths has no last depth: no depth scale and no samples.
    const int32_t count = std::min<int32_t>(cone->numDepths, int32_t(cone->depth.size()));
    double maxDepth = 0.0;
    double lastDepth = 0.0;
    if (count > 0) {
        lastDepth = cone->depth[size_t(count - 1)];
        maxDepth = std::isfinite(lastDepth) ? std::max(double(TruncPixel(lastDepth)), 8.0) : 0.0;
    }
    const double bolus = field->bolus;
    return AxisGraph(
        field, beam, rxDepth, maxDepth, rect, background, measure,
        [&](const std::function<void(double)> &take) {
            if (count <= 0 || !std::isfinite(lastDepth))
                return;
            int steps = 0;
            for (double d = -bolus; d <= lastDepth - bolus && steps < kMaxSteps; d += 0.1, ++steps)
                take(d);
        },
        SummedMUNote(*field, results),
        std::isfinite(cone->Dmax) && cone->Dmax > 0.0 ? cone->Dmax
                                                      : std::numeric_limits<double>::quiet_NaN());
}

GraphFrame AxisDepthDoseFrame(const std::shared_ptr<SetupClass> &setup, const QRect &rect,
                              const QColor &background, const GraphTextMeasure &measure,
                              const std::vector<SummedFieldResult> &results)
{
    GraphFrame frame;
    if (!HasSelection(setup)) {
        NoSelectionPage(frame, rect, measure);
        return frame;
    }
    if (const auto patient = CurrentPatient())
        for (const auto &field : patient->field)
            if (field)
                field->radiiValid = false;
    switch (setup->pField->modality) {
    case FieldClass::kModalityPhoton:
        return PhotonDepthDoseFrame(setup->pField, rect, background, measure, results);
    case FieldClass::kModalityElectron:
        return ElectronDepthDoseFrame(setup->pField, rect, background, measure, results);
    default:
        return frame;
    }
}

GraphFrame BeamDataFrame(int32_t plotType, const std::shared_ptr<SetupClass> &setup,
                         const QRect &rect, const QColor &background,
                         const GraphTextMeasure &measure)
{
    GraphFrame frame;
    if (!HasSelection(setup)) {
        NoSelectionPage(frame, rect, measure);
        return frame;
    }
    if (setup->pField->modality != FieldClass::kModalityPhoton || (plotType != 0 && plotType != 1))
        return frame;
    return BeamDataCurves(plotType == 1, setup->pField, rect, background, measure);
}
