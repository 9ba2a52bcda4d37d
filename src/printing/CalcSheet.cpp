// The calculation sheet: frame, header, text block, result line, dose-point lines, footer,
// and (FieldDiagram.cpp) the field diagram with what is drawn around it.

#include "printing/CalcSheet.h"

#include "app/Pictures.h"
#include "beamdata/BeamAccessors.h"
#include "core/BeamClass.h"
#include "core/Colors.h"
#include "core/EditFlags.h"
#include "core/Globals.h"
#include "core/PrefsClass.h"
#include "document/DosePointClass.h"
#include "document/FieldClass.h"
#include "document/PatientClass.h"
#include "document/SetupClass.h"
#include "dosimetry/CalcMU.h"
#include "dosimetry/FieldRules.h"
#include "dosimetry/FieldSummary.h"
#include "dosimetry/FieldWarnings.h"
#include "platform/NumberFormat.h"
#include "printing/SheetDrawing.h"
#include "printing/SheetPictures.h"

#include <QDateTime>
#include <QLocale>
#include <QPainter>
#include <cmath>

namespace {

// Inches per centimetre as the sheet's margins use it: four decimals, not 1/2.54.
constexpr double kInchPerCm = 0.3937;
// The machine picture's box at the top right of the photon sheet, points.
constexpr int kMachineBoxWidth = 70;
constexpr int kMachineBoxHeight = 50;

const QString kNoPatientName = QStringLiteral("______________");
const QString kNoStaffName = QStringLiteral("_____");

// The sheet's field counted from 1: its place in its patient's list.
int64_t FieldNumber(const SetupClass &setup)
{
    if (setup.pPatient)
        for (size_t k = 0; k < setup.pPatient->field.size(); ++k)
            if (setup.pPatient->field[k] == setup.pField)
                return int64_t(k) + 1;
    return int64_t(setup.pField->index) + 1;
}

} // namespace

QFont SheetFont(int points, bool bold)
{
    QFont font(QStringLiteral("System"));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(std::max(1, points));
    font.setBold(bold);
    font.setItalic(false);
    return font;
}

SheetValues CalculateSheet(const std::shared_ptr<SetupClass> &setup)
{
    SheetValues values;
    if (!setup || !setup->pPatient || !setup->pMachine || !setup->pBeam || !setup->pField)
        return values;
    FieldClass &field = *setup->pField;
    const bool virgin = field.virgin;
    values.calculated = true;
    // The sheet shows the field as the screen would: with its rules applied.
    ApplyFieldRules(setup->pField, setup->pBeam);
    const FieldResult result = CalcMU(setup->pField, setup->pMachine, setup->pBeam);
    values.MU = result.MU;
    values.valid = result.valid;
    values.formula = result.formula;
    if (field.TPSEnable && field.TPSMU > 0.0)
        values.tpsRatio = values.MU / field.TPSMU;
    auto summary = std::make_shared<SummaryClass>();
    gSummaryDirty = true;
    BuildSummary(setup, result, summary);
    values.summary = *summary;
    values.warnings = ValidateEverything(setup, result);
    field.virgin = virgin;
    return values;
}

SheetLayout ComputeSheetLayout(const QRect &page, double leftMargin, double topMargin,
                               double rightMargin, double bottomMargin, double dotsPerInch)
{
    SheetLayout l;
    l.pageLeft = page.left();
    l.pageTop = page.top();
    l.pageWidth = page.width();
    l.pageHeight = page.height();
    // Each edge is converted once, margin product included, by dropping the fraction.
    l.sheetLeft = int(l.pageLeft + leftMargin * kInchPerCm * dotsPerInch);
    l.sheetRight = int((l.pageLeft + l.pageWidth) - rightMargin * kInchPerCm * dotsPerInch);
    l.sheetTop = int(l.pageTop + topMargin * kInchPerCm * dotsPerInch);
    l.sheetBottom = int((l.pageTop + l.pageHeight) - bottomMargin * kInchPerCm * dotsPerInch);
    l.innerLeft = l.sheetLeft + 4;
    l.innerTop = l.sheetTop + 4;
    l.innerRight = l.sheetRight - 4;
    l.innerBottom = l.sheetBottom - 4;
    l.innerWidth = l.innerRight - l.innerLeft;
    l.centreX = int(l.innerLeft + l.innerWidth * 0.5);
    return l;
}

QString ResultLineText(const FieldClass &field, double MU, double tpsRatio, bool cobaltMinutes,
                       bool valid)
{
    const bool compare = field.TPSEnable && field.TPSMU > 0.0;
    QString text;
    if (cobaltMinutes) {
        text = QStringLiteral("Min. = ") + FormatNumber(MU, QStringLiteral("##.00"));
        if (compare)
            text += QStringLiteral("  (TPS = ") +
                    FormatNumber(field.TPSMU, QStringLiteral("##.00")) +
                    QStringLiteral(", Min/TPS = ") +
                    FormatNumber(tpsRatio, QStringLiteral("#.000")) + QStringLiteral(")");
    } else {
        text = QStringLiteral("MU = ") + FormatNumber(MU, QStringLiteral("###"));
        if (compare)
            text += QStringLiteral("  (TPS = ") + FormatNumber(field.TPSMU, QStringLiteral("###")) +
                    QStringLiteral(", MU/TPS = ") +
                    FormatNumber(tpsRatio, QStringLiteral("#.000")) + QStringLiteral(")");
    }
    if (!valid)
        text += kInvalidMark;
    return text;
}

QString DosePointInvalidCause(const DosePointClass &p)
{
    if (!(p.SSD > 0.0))
        return QStringLiteral("the point's SSD is 0 or negative");
    if (!(p.calcDepth >= 0.0))
        return QStringLiteral("the point's calculation depth is negative");
    if (!(p.physDepth >= 0.0))
        return QStringLiteral("the point's physical depth is negative");
    // A dose from values the beam data do not hold is no measured dose either.
    if (!p.outOfData.isEmpty())
        return p.outOfData.join(QLatin1Char(' '));
    return QString();
}

QString DosePointLineText(int index, const DosePointClass &p)
{
    const QString f3 = QStringLiteral("#.000");
    QString text =
        QStringLiteral("Point #") + QString::number(index + 1) + QStringLiteral(" (") + p.name +
        QStringLiteral("): X=") + FormatNumber(p.x, QStringLiteral("-##.0")) +
        QStringLiteral(", Y=") + FormatNumber(p.y, QStringLiteral("-##.0")) +
        QStringLiteral(", SSD=") + FormatNumber(p.SSD, QStringLiteral("###.0")) +
        QStringLiteral(", calc depth=") + FormatNumber(p.calcDepth, QStringLiteral("-###.0")) +
        QStringLiteral(", phys depth=") + FormatNumber(p.physDepth, QStringLiteral("-###.0"));
    const std::pair<const char *, double> factors[] = {{", TAR0=", p.TARd0},
                                                       {", SAR=", p.SARsum},
                                                       {", BSFsum=", p.BSFsum},
                                                       {", PDD=", p.PDD},
                                                       {", FF=", p.FFactor},
                                                       {", Sc=", p.Sc},
                                                       {", Sp=", p.Sp},
                                                       {", SSDF=", p.SSDFactor},
                                                       {", OAR=", p.OAR},
                                                       {", block=", p.BlockFactor},
                                                       {", wedge=", p.wedgeFactor},
                                                       {", tray=", p.trayFactor},
                                                       {", misc=", p.miscFactor},
                                                       {", rate=", p.rateFactor},
                                                       {", user=", p.userFactor}};
    for (const auto &[label, value] : factors)
        text += QLatin1String(label) + FormatNumber(value, f3);
    text += QStringLiteral(", dose=") + FormatNumber(p.dose, QStringLiteral("###.0"));
    if (p.inAir)
        text += QStringLiteral(" (point in air)");
    // A dose from meaningless entries is printed as it came out, never as if it were real.
    const QString cause = DosePointInvalidCause(p);
    if (!cause.isEmpty())
        text += QStringLiteral("  INVALID: ") + cause;
    return text;
}

int DrawPageHeader(const std::shared_ptr<SetupClass> &setup, QPainter &g, int left, int top,
                   int right, int)
{
    g.setPen(gBlackC);
    g.setFont(SheetFont(12, true));
    int y = top + SheetFontMetrics(g).ascent() + 2;
    if (!setup || !setup->pField || !setup->pBeam)
        return y;
    const FieldClass &field = *setup->pField;
    const int w = right - left;
    const PatientClass *patient = setup->pPatient.get();
    const QString name = patient ? patient->name : QString();
    const QString id = patient ? patient->id : QString();
    // A gender the tables do not know prints "?": the sheet never writes the record.
    const int gender = patient ? patient->gender : -1;
    const QString genderLetter =
        gender == 0 || gender == 1 ? gGenderStrg.at(size_t(gender)) : QStringLiteral("?");
    const QString line1 = QStringLiteral("Patient: ") + (name.isEmpty() ? kNoPatientName : name) +
                          QStringLiteral("       ID: ") + (id.isEmpty() ? kNoPatientName : id) +
                          QStringLiteral("       (") + genderLetter + QStringLiteral(")");
    y += DrawWrappedText(g, left, y, w, line1);

    g.setFont(SheetFont(10, false));
    const QString line2 = QStringLiteral("Comment: ") + (patient ? patient->comment : QString());
    y += DrawWrappedText(g, left, y, w, line2) + SheetFontMetrics(g).height();

    int64_t angle = field.gantryAngle;
    if (field.patientOrientation == 1) {
        angle += 180;
        if (angle > 359)
            angle -= 360;
    }
    const std::vector<QString> &names =
        GetBeamGantryConfig(setup->pBeam) == 1 ? gIECHFAngles : gVarianHFAngles;
    const QString direction =
        angle >= 0 && angle < int64_t(names.size()) ? names[size_t(angle)] : QStringLiteral("?");
    const int orientation = field.patientOrientation;
    const QString orientationText =
        orientation >= 0 && size_t(orientation) < gOrientationStrg.size()
            ? gOrientationStrg[size_t(orientation)].toLower()
            : QStringLiteral("?");
    const QString line3 =
        QStringLiteral("Field #: ") + QString::number(FieldNumber(*setup)) + QStringLiteral(" ") +
        field.fieldLabel + QStringLiteral(", Orientation: patient ") + orientationText +
        QStringLiteral(" with gantry ") + direction + QStringLiteral(" at ") +
        FormatNumber(field.gantryAngle, QStringLiteral("000")) + QStringLiteral(" deg.");
    const int h3 = DrawWrappedText(g, left, y, w, line3);
    y += h3;
    const int ascent = SheetFontMetrics(g).ascent();
    g.fillRect(QRect(left, y - ascent + 2, w, ascent - 2), setup->pBeam->beamColor);
    return y + h3;
}

int DrawPageFooter(const std::shared_ptr<SetupClass> &setup, QPainter &g, int left, int, int right,
                   int bottom)
{
    const QDateTime now = QDateTime::currentDateTime();
    if (const auto logo = VekLogo32x32())
        g.drawImage(QPoint(left, bottom - 32), *logo);
    if (!setup || !setup->pPatient)
        return bottom - 2;
    const PatientClass &patient = *setup->pPatient;
    g.setPen(gBlackC);
    g.setFont(SheetFont(10, false));
    const QFontMetrics metrics = SheetFontMetrics(g);
    auto staff = [](const QString &name) { return name.isEmpty() ? kNoStaffName : name; };
    const int x = left + 36;
    // The left edge enters twice, as the sheet has always wrapped its footer.
    const int wrap = right - 2 * left - 36;
    const QLocale locale = QLocale::system();
    const QString bottomLine =
        (gPrefs ? gPrefs->clinicName : QString()) + QStringLiteral(", Qel version ") + gVersion +
        QStringLiteral(", ") + locale.toString(now.date(), QLocale::ShortFormat) +
        QStringLiteral(" ") + locale.toString(now.time(), QLocale::ShortFormat);
    const int yA = bottom - 2 - WrappedTextHeight(g, bottomLine, wrap) + metrics.ascent();
    DrawWrappedText(g, x, yA, wrap, bottomLine);
    const QString staffLine =
        QStringLiteral("Doctor: _") + staff(patient.doctor) + QStringLiteral("_") +
        QStringLiteral(", Resident: _") + staff(patient.resident) + QStringLiteral("_") +
        QStringLiteral(", Physicist: _") + staff(patient.physicist) + QStringLiteral("_") +
        QStringLiteral(", Dosimetrist: _") + staff(patient.planner) + QStringLiteral("_");
    const int yB = yA - WrappedTextHeight(g, staffLine, wrap);
    DrawWrappedText(g, x, yB, wrap, staffLine);
    return yB - 2 * metrics.height();
}

namespace {

// "No beam energy selected" on a white page, placed from the port's origin.
void DrawPlaceholderPage(QPainter &g, const QRect &page)
{
    g.fillRect(page, gWhiteC);
    g.setPen(gBlackC);
    g.setFont(SheetFont(20, false));
    const QString text = QStringLiteral("No beam energy selected");
    const int width = SheetFontMetrics(g).horizontalAdvance(text);
    g.drawText(int(page.width() / 2 - width / 2.0), page.height() / 2, text);
}

} // namespace

void DrawPage(const std::shared_ptr<SetupClass> &setup, QPainter &g, const QRect &page,
              const SheetValues &values, SheetGeometry *geometry)
{
    if (page.width() <= 0 || page.height() <= 0)
        return;
    const bool complete =
        setup && setup->pPatient && setup->pMachine && setup->pBeam && setup->pField;
    const int modality = complete ? setup->pField->modality : -1;
    if (!complete) {
        DrawPlaceholderPage(g, page);
        return;
    }
    if (modality != FieldClass::kModalityPhoton && modality != FieldClass::kModalityElectron)
        return;
    const bool photon = modality == FieldClass::kModalityPhoton;
    const FieldClass &field = *setup->pField;
    SheetGeometry local;
    SheetGeometry &geo = geometry ? *geometry : local;
    const PrefsClass prefs = gPrefs ? *gPrefs : PrefsClass();
    const SheetLayout l = ComputeSheetLayout(page, prefs.leftMargin, prefs.topMargin,
                                             prefs.rightMargin, prefs.bottomMargin);
    geo.layout = l;
    g.save();
    g.fillRect(page, gWhiteC);

    if (photon) {
        QImage box(kMachineBoxWidth, kMachineBoxHeight, QImage::Format_RGB32);
        if (!box.isNull()) {
            box.fill(gWhiteC);
            QPainter boxPainter(&box);
            DrawMachinePicture(boxPainter, box.size(), setup);
            boxPainter.end();
            g.drawImage(QPoint(l.innerRight - kMachineBoxWidth, l.innerTop), box);
        }
    }

    int cursorY = DrawPageHeader(setup, g, l.innerLeft, l.innerTop, l.innerRight, l.innerBottom);
    g.setPen(gBlackC);
    g.setFont(SheetFont(10, false));
    const QFontMetrics body = SheetFontMetrics(g);
    const int lineHeight = body.height();
    const int lineAscent = body.ascent();
    geo.lineHeight = lineHeight;
    geo.lineAscent = lineAscent;
    const int textX = l.innerLeft + lineAscent + 4;
    const int textWidth = l.innerRight - textX;

    const std::pair<const QString *, QColor> paragraphs[] = {
        {&values.summary.line1, gBlueC},
        {&values.summary.setup, photon ? gDarkGreenC : gGreenC},
        {&values.summary.modifiers, gBlackC},
        {&values.summary.Rx, gRedC},
        {&values.formula, gBlackC}};
    for (const auto &[text, colour] : paragraphs) {
        const int h = WrappedTextHeight(g, *text, textWidth);
        g.setPen(colour);
        FrameRect(g, QRect(l.innerLeft, cursorY - lineAscent, lineAscent, lineAscent), colour, 1);
        DrawWrappedText(g, textX, cursorY, textWidth, *text);
        cursorY += h;
    }

    // The boxed result, centred on the drawing area.
    cursorY += lineHeight;
    const bool minutes = photon && setup->pBeam->subType == 1;
    const QString result = ResultLineText(field, values.MU, values.tpsRatio, minutes, values.valid);
    g.setFont(SheetFont(10, true));
    const int w = SheetFontMetrics(g).horizontalAdvance(result);
    const int half = int(w * 0.5);
    const QRect box(l.centreX - half - 16, cursorY - lineAscent - 8, w + 32, lineAscent + 16);
    g.fillRect(box, gYellowC);
    FrameRect(g, box, gBlackC, 1);
    g.setPen(values.valid ? gBlackC : gBrightRedC);
    g.drawText(l.centreX - half, cursorY, result);
    g.setFont(SheetFont(10, false));
    geo.resultBaseline = cursorY;
    cursorY += 2 * lineHeight;

    if (photon && field.numDosePoints > 0) {
        const int pointX = textX + lineHeight + 8;
        const int pointWidth = l.innerWidth - pointX;
        const int count = std::min<int64_t>(field.numDosePoints, int64_t(field.dosePoint.size()));
        for (int i = 0; i < count; ++i) {
            const auto &p = field.dosePoint[size_t(i)];
            if (!p)
                continue;
            g.fillRect(QRect(textX + 1, cursorY - lineAscent - 1, lineHeight - 2, lineHeight - 2),
                       p->rgb);
            g.setPen(p->inAir || !DosePointInvalidCause(*p).isEmpty() ? gBrightRedC : gBlackC);
            const QString text = DosePointLineText(i, *p);
            const int h = WrappedTextHeight(g, text, pointWidth);
            DrawWrappedText(g, pointX, cursorY, pointWidth, text);
            cursorY += h;
        }
        cursorY += lineHeight;
    }

    geo.diagramTop = cursorY;
    geo.footerTop = DrawPageFooter(setup, g, l.innerLeft, l.innerTop, l.innerRight, l.innerBottom);
    g.setPen(gBlackC);
    g.setFont(SheetFont(10, false));
    DrawDiagramAndSurroundings(setup, g, geo, values.warnings, values.diagramZoom);
    g.restore();
}
