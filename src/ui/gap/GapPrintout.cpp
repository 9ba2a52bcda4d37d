#include "ui/gap/GapPrintout.h"

#include "core/Colors.h"
#include "core/PatientState.h"
#include "core/PrefsClass.h"
#include "core/SettingsState.h"
#include "document/PatientClass.h"
#include "document/SetupClass.h"
#include "dosimetry/GapCalculator.h"
#include "platform/NumberFormat.h"
#include "present/GapView.h"
#include "printing/CalcSheet.h"
#include "printing/SheetDrawing.h"
#include "ui/kit/Canvas.h"
#include "ui/print/PrintCommands.h"

#include <QImage>
#include <QPainter>
#include <QRect>

namespace {

// Points per inch of the page the sheet is drawn on, and inches per cm.
constexpr double kPointsPerInch = 72.0;
constexpr double kInchPerCm = 0.3937;

QString OrBlank(const QString &text)
{
    return text.isEmpty() ? QStringLiteral("______________") : text;
}

} // namespace

namespace {

// "Field = #2 (AP)": the chosen field's number and, when it has one, its label; "none" when no
// field is chosen on that side.
QString FieldLine(int32_t index, const QString &label)
{
    if (index < 0)
        return QStringLiteral("Field = none");
    QString text = QStringLiteral("Field = #") + QString::number(int64_t(index) + 1);
    if (!label.isEmpty())
        text += QStringLiteral(" (") + label + QStringLiteral(")");
    return text;
}

// "Y1 = 5.00": the adjoining jaw and its opening (cm at the skin); "Jaw = 5.00" while no field
// names the jaw.
QString JawLine(const QString &name, double opening)
{
    return (name.isEmpty() ? QStringLiteral("Jaw") : name) + QStringLiteral(" = ") +
           FormatNumber(opening, QStringLiteral("###.00"));
}

} // namespace

void DrawGapSheet(QPainter &g, const QRect &page, const GapValues &gap)
{
    const int w = page.width();
    const int h = page.height();
    const double lm = gPrefs ? gPrefs->leftMargin : 0.0;
    const double rm = gPrefs ? gPrefs->rightMargin : 0.0;
    const double tm = gPrefs ? gPrefs->topMargin : 0.0;
    const double bm = gPrefs ? gPrefs->bottomMargin : 0.0;
    const int left = page.left() + int(lm * kInchPerCm * kPointsPerInch);
    const int right = page.left() + int(w - rm * kInchPerCm * kPointsPerInch);
    const int top = page.top() + int(tm * kInchPerCm * kPointsPerInch);
    const int bottom = page.top() + int(h - bm * kInchPerCm * kPointsPerInch);
    const int x0 = left + 4, x1 = right - 4, y0 = top + 4, y1 = bottom - 4;
    const int W = x1 - x0;
    const int xm = int(x0 + W * 0.5);
    g.fillRect(page, gWhiteC);
    g.setPen(gBlackC);

    const auto patient = gSetup ? gSetup->pPatient : nullptr;
    g.setFont(SheetFont(14, true));
    int y = y0 + SheetFontMetrics(g).ascent() + 2;
    const QString line1 =
        QStringLiteral("Patient: ") + OrBlank(patient ? patient->name : QString()) +
        QStringLiteral("       ID: ") + OrBlank(patient ? patient->id : QString());
    y += 2 * DrawWrappedText(g, x0, y, W, line1);

    g.setFont(SheetFont(14, false));
    y += DrawWrappedText(g, x0, y, W, GapAdjoinSentence(gap));
    const QString mask = QStringLiteral("-##.00");
    const QString line3 = gap.ResultHasNoField()
                              ? GapResultLine(gap)
                              : QStringLiteral("Gap = ") + FormatNumber(gap.S1, mask) +
                                    QStringLiteral("(S1) + ") + FormatNumber(gap.S2, mask) +
                                    QStringLiteral("(S2) = ") + FormatNumber(gap.result, mask) +
                                    QStringLiteral(" cm at ") + GapSurfaceText(gap);
    // A side whose SSD left its share out, a side's field that lost a value the gap reads, a
    // side at "none" that holds a field's values: the line is no gap to set up, as on screen,
    // and why is said below it.
    g.setPen(gap.ResultIncomplete() || gap.ResultRestsOnLostValues() || gap.ResultHasNoField()
                 ? gRedC
                 : gBlackC);
    y += DrawWrappedText(g, x0, y, W, line3);
    if (const QString none = GapNoFieldText(gap); !none.isEmpty())
        y += DrawWrappedText(g, x0, y, W, none);
    if (const QString lost = GapLostValuesText(gap); !lost.isEmpty())
        y += DrawWrappedText(g, x0, y, W, lost);
    g.setPen(gBlackC);
    y += 2 * DrawWrappedText(g, x0, y, W, GapJunctionDepthLine(gap));

    g.setFont(SheetFont(12, false));
    const int half = W - (xm - x0);
    DrawWrappedText(g, x0, y, xm - x0, QStringLiteral("S1"));
    y += DrawWrappedText(g, xm, y, half, QStringLiteral("S2"));
    DrawWrappedText(g, x0, y, xm - x0, FieldLine(gap.field1Index, gap.field1Name));
    y += DrawWrappedText(g, xm, y, half, FieldLine(gap.field2Index, gap.field2Name));
    DrawWrappedText(g, x0, y, xm - x0,
                    QStringLiteral("SSD = ") + FormatNumber(gap.SSD1, QStringLiteral("###.0")));
    y += DrawWrappedText(
        g, xm, y, half, QStringLiteral("SSD = ") + FormatNumber(gap.SSD2, QStringLiteral("###.0")));
    DrawWrappedText(g, x0, y, xm - x0, JawLine(gap.jaw1Name, gap.field1ProximalJaw));
    y += 2 * DrawWrappedText(g, xm, y, half, JawLine(gap.jaw2Name, gap.field2ProximalJaw));

    const int footerTop = DrawPageFooter(gSetup, g, x0, y0, x1, y1);
    // No room left above the footer: the page carries the text and the footer only.
    if (W <= 0 || footerTop - y <= 0)
        return;
    QImage picture(W, footerTop - y, QImage::Format_ARGB32);
    if (picture.isNull())
        return;
    DrawGapPicture(&picture, gap);
    // White is transparent: the page shows through.
    g.drawImage(QPoint(x0, y), WhiteMadeTransparent(picture));
}

void PrintGapSheet(const GapValues &gap, QWidget *parent)
{
    PrintPage(parent, [&gap](QPainter &g, const QRect &page) { DrawGapSheet(g, page, gap); });
}
