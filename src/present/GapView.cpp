/*
 * Turns the gap between two abutting fields, as a GapValues holds it, into text and a picture. The
 * text helpers write the result line, the surface and junction-depth lines and the adjoin
 * sentence, plus notes for a field menu left at "none", for values the patient file lost or no
 * control gives, and for a junction above the skin. The menu helpers list the patient's fields and
 * the beam's jaws, and keep field rows numbered the same way both ways. DrawGapPicture paints both
 * beams as wedges meeting at the skin line, scaled in pixels per cm, and writes those same notes
 * above that line.
 */
#include "present/GapView.h"

#include "beamdata/BeamAccessors.h"
#include "core/BeamClass.h"
#include "core/Colors.h"
#include "document/FieldClass.h"
#include "document/PatientClass.h"
#include "dosimetry/FieldMask.h"
#include "dosimetry/GapCalculator.h"
#include "platform/NumberFormat.h"

#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QStringList>
#include <algorithm>
#include <cmath>

namespace {

// A negative index means no field is chosen; an unnamed field goes by its 1-based number, so index
// 2 with no name gives "the #3".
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

// Rejects NaN and infinities, which the picture's divisions give for zero or negative jaws or SSD.
bool Usable(double v)
{
    return std::isfinite(v);
}

} // namespace

QString GapResultLine(const GapValues &gap)
{
    // With no field chosen the shares are not printed at all, since they would belong to the field
    // chosen before.
    if (gap.ResultHasNoField())
        return QStringLiteral("Gap: no field chosen");
    const QString mask = QStringLiteral("-##.00");
    return QStringLiteral("Gap = ") + FormatNumber(gap.S1, mask) + QStringLiteral("(S1) + ") +
           FormatNumber(gap.S2, mask) + QStringLiteral("(S2) = ") + FormatNumber(gap.result, mask) +
           QStringLiteral(" cm");
}

QString GapSurfaceText(const GapValues &gap)
{
    const bool bolus1 = gap.bolus1 > 0.0;
    const bool bolus2 = gap.bolus2 > 0.0;
    // Both sides alike need one phrase; otherwise each side is named by its share, S1 for field
    // 1's bolus and S2 for field 2's.
    if (bolus1 == bolus2)
        return bolus1 ? QStringLiteral("bolus surface") : QStringLiteral("skin surface");
    return bolus1 ? QStringLiteral("bolus surface (S1), skin (S2)")
                  : QStringLiteral("skin (S1), bolus surface (S2)");
}

QString GapJunctionDepthLine(const GapValues &gap)
{
    return QStringLiteral("Junction depth = ") + FormatNumber(gap.d, QStringLiteral("###.00")) +
           (gap.bolus1 > 0.0 ? QStringLiteral(" cm below the bolus surface")
                             : QStringLiteral(" cm"));
}

QString GapJunctionNote(const GapValues &gap)
{
    // Written as !(d < 0) so that a NaN depth gives no note either; only a negative depth does,
    // printed as a positive distance, so d = -0.5 reads "0.5 cm above the skin".
    if (!(gap.d < 0.0))
        return QString();
    return QStringLiteral("The junction lies ") + FormatNumber(-gap.d, QStringLiteral("-##.00")) +
           QStringLiteral(" cm above the skin, in the bolus: the fields overlap there, so the "
                          "shares are overlaps, not gaps.");
}

QString GapAdjoinSentence(const GapValues &gap)
{
    return QStringLiteral("Adjoin ") + JawInSentence(gap.jaw1Name) + QStringLiteral(" jaw of ") +
           FieldInSentence(gap.field1Index, gap.field1Name) + QStringLiteral(" field with ") +
           JawInSentence(gap.jaw2Name) + QStringLiteral(" jaw of ") +
           FieldInSentence(gap.field2Index, gap.field2Name) + QStringLiteral(" field.");
}

QString GapNoFieldText(const GapValues &gap)
{
    if (!gap.ResultHasNoField())
        return QString();
    return QStringLiteral("No gap is shown: a field menu is at \"none\" and these values are "
                          "still those of the field chosen before: %1. Choose a field, or type "
                          "each value.")
        .arg(gap.unchosen.join(QStringLiteral(", ")));
}

QString GapLostValuesText(const GapValues &gap)
{
    if (!gap.ResultRestsOnLostValues())
        return QString();
    // Each side is tagged with its 1-based field number; the lost-values and refused-values
    // paragraphs are joined by one space, lost first.
    QStringList sides;
    if (!gap.lost1.IsEmpty())
        sides << QStringLiteral("field #%1: %2").arg(gap.field1Index + 1).arg(gap.lost1.Text());
    if (!gap.lost2.IsEmpty())
        sides << QStringLiteral("field #%1: %2").arg(gap.field2Index + 1).arg(gap.lost2.Text());
    QStringList refused;
    if (!gap.refused1.isEmpty())
        refused << QStringLiteral("field #%1: %2")
                       .arg(gap.field1Index + 1)
                       .arg(gap.refused1.join(QStringLiteral(", ")));
    if (!gap.refused2.isEmpty())
        refused << QStringLiteral("field #%1: %2")
                       .arg(gap.field2Index + 1)
                       .arg(gap.refused2.join(QStringLiteral(", ")));
    QStringList text;
    if (!sides.isEmpty())
        text << QStringLiteral("The gap is invalid: missing from the patient file: %1. Set each "
                               "again in the main window, or clear its field.")
                    .arg(sides.join(QStringLiteral("; ")));
    if (!refused.isEmpty())
        text << QStringLiteral("The gap is invalid: values no control gives: %1. Set each again "
                               "in the main window.")
                    .arg(refused.join(QStringLiteral("; ")));
    return text.join(QLatin1Char(' '));
}

QStringList GapFieldMenuRows(const std::shared_ptr<PatientClass> &patient)
{
    // Row 0 is always "none", and null fields get no row, so a row's menu position can differ from
    // the field number it shows when the list has gaps.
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
    // Counts rows exactly as GapFieldMenuRows does, skipping null fields, so the result is a menu
    // position. The last field whose label matches case-insensitively wins, and 0 ("none") comes
    // back when nothing matches or there is no patient.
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

QStringList GapJawMenuRows(const std::shared_ptr<BeamClass> &beam)
{
    // Menu position maps to a jaw in this fixed order: 0 is X1, 1 is X2, 2 is Y1, 3 is Y2.
    return {GetJawX1name(beam), GetJawX2name(beam), GetJawY1name(beam), GetJawY2name(beam)};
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
    // Pixels per cm: both fields' jaws plus 2 cm of margin span the width times the zoom. With w =
    // 400, zoom 1 and four 10 cm jaws, k = 400 / 42, about 9.5.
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
        // The source sits k·SSD above the skin line and k·(L+S) from the centre. The abutting edge
        // runs 1.1 times past the point where it crosses the centre line at depth d, at x = cx and
        // y = cy + k·d. The opposite edge widens D by (SSD+d)/SSD, its divergence to depth d.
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
    // Each field's central axis is drawn from its source to 1 cm below the skin line, or only to
    // that line when there is no scale.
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
        // Half-transparent, so where the two wedges overlap both colours show.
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
    // The vertical centre line marks the junction; ticks go down every cm to d + 2 cm, capped at
    // 10000.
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
        // Left ticks run to the smallest of L1+D1, the picture width in cm plus one, and
        // kMaxTicks. The left loop starts at 0, so the centre tick is drawn once and the right
        // loop starts at 1.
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
    // The wedge edges are drawn after the fills, axes and ticks, so they stay on top of them.
    for (const Wedge *wg : {&right, &left}) {
        if (!wg->drawn)
            continue;
        p.drawLine(wg->source, wg->abutting);
        p.drawLine(wg->source, wg->opposite);
    }

    // No gap is marked where none is shown.
    if (scaled && !gap.ResultHasNoField() && Usable(k * gap.S1) && Usable(k * gap.S2)) {
        p.setPen(gBrightRedC);
        // A bright red bar on the skin line runs from S1 left of the centre to S2 right of it, the
        // two shares of the gap.
        p.drawLine(cx - px(k * gap.S1), cy, cx + px(k * gap.S2), cy);
    }
    // Said in place, above the skin line, so the window and the printed page both carry it
    // beside the figure: why the result is no gap to set up, and a junction above the skin.
    QStringList notes;
    if (const QString none = GapNoFieldText(gap); !none.isEmpty())
        notes << none;
    if (const QString lost = GapLostValuesText(gap); !lost.isEmpty())
        notes << lost;
    if (const QString junction = GapJunctionNote(gap); !junction.isEmpty())
        notes << junction;
    if (!notes.isEmpty()) {
        const QString text = notes.join(QLatin1Char('\n'));
        p.setPen(gRedC);
        QFont font(QStringLiteral("System"));
        font.setStyleHint(QFont::SansSerif);
        font.setPixelSize(12);
        p.setFont(font);
        const int flags = Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap;
        // The notes box fills the space above the skin line, with its height clamped at 0 for very
        // small pictures.
        const QRect room(4, 2, int(w) - 8, std::max(cy - 4, 0));
        // On white, so that no beam edge runs through the words.
        p.fillRect(p.boundingRect(room, flags, text).adjusted(-2, -1, 2, 1), gWhiteC);
        p.drawText(room, flags, text);
    }
}
