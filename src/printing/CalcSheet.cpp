// The calculation sheet: frame, header, text block, result line, dose-point lines, footer,
// and (FieldDiagram.cpp) the field diagram with what is drawn around it.

#include "printing/CalcSheet.h"

#include "beamdata/BeamAccessors.h"
#include "core/BeamClass.h"
#include "core/Colors.h"
#include "core/ConstantTables.h"
#include "core/EditFlags.h"
#include "core/PrefsClass.h"
#include "core/SettingsState.h"
#include "document/BeamDirection.h"
#include "document/DosePointClass.h"
#include "document/FieldClass.h"
#include "document/PatientClass.h"
#include "document/SetupClass.h"
#include "dosimetry/CalcMU.h"
#include "dosimetry/FieldRules.h"
#include "dosimetry/FieldWarnings.h"
#include "dosimetry/PointDose.h"
#include "platform/AppVersion.h"
#include "platform/NumberFormat.h"
#include "platform/TextSpacing.h"
#include "present/FieldSummary.h"
#include "printing/SheetDrawing.h"
#include "printing/SheetPictures.h"
#include "ui/kit/Pictures.h"

#include <QDateTime>
#include <QLocale>
#include <QPainter>
#include <algorithm>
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

QRect PageInsideMargins(const QRect &page)
{
    const PrefsClass prefs = gPrefs ? *gPrefs : PrefsClass();
    const SheetLayout l = ComputeSheetLayout(page, prefs.leftMargin, prefs.topMargin,
                                             prefs.rightMargin, prefs.bottomMargin);
    return QRect(QPoint(l.sheetLeft, l.sheetTop), QPoint(l.sheetRight, l.sheetBottom));
}

QString ResultLineText(const FieldClass &field, double MU, double tpsRatio, bool cobaltMinutes,
                       bool valid)
{
    const bool compare = field.TPSEnable && field.TPSMU > 0.0;
    QString text;
    if (cobaltMinutes) {
        text = QStringLiteral("Min. = ") + FormatNumber(MU, QStringLiteral("##.00"));
        if (compare)
            text += QStringLiteral(" (TPS = ") +
                    FormatNumber(field.TPSMU, QStringLiteral("##.00")) +
                    QStringLiteral(", Min/TPS = ") +
                    FormatNumber(tpsRatio, QStringLiteral("#.000")) + QStringLiteral(")");
    } else {
        text = QStringLiteral("MU = ") + FormatNumber(MU, QStringLiteral("###"));
        if (compare)
            text += QStringLiteral(" (TPS = ") + FormatNumber(field.TPSMU, QStringLiteral("###")) +
                    QStringLiteral(", MU/TPS = ") +
                    FormatNumber(tpsRatio, QStringLiteral("#.000")) + QStringLiteral(")");
    }
    if (!valid)
        text += kInvalidMark;
    return text;
}

QString DosePointInvalidCause(const DosePointClass &p)
{
    // A dose on values its file did not give is the reader's, not the user's: named first.
    if (!p.lostValues.isEmpty())
        return p.lostValues;
    if (!(p.SSD > 0.0))
        return QStringLiteral("the point's SSD is 0 or negative");
    if (!(p.calcDepth >= 0.0))
        return QStringLiteral("the point's calculation depth is negative");
    if (!(p.physDepth >= 0.0))
        return QStringLiteral("the point's physical depth is negative");
    // A dose from values the beam data do not hold, or from a wedge factor they do not give, is
    // no measured dose either.
    QStringList causes = p.outOfData;
    if (!p.wedgeEstimate.isEmpty())
        causes << p.wedgeEstimate;
    return causes.join(QLatin1Char(' '));
}

QString DosePointLineText(int index, const FieldClass &field, const DosePointClass &p)
{
    const QString f3 = QStringLiteral("#.000");
    QString text =
        QStringLiteral("Point #") + QString::number(index + 1) + QStringLiteral(" (") + p.name +
        QStringLiteral("): X=") + FormatNumber(p.x, QStringLiteral("-##.0")) +
        QStringLiteral(", Y=") + FormatNumber(p.y, QStringLiteral("-##.0")) +
        QStringLiteral(", SSD=") + FormatNumber(p.SSD, QStringLiteral("###.0")) +
        QStringLiteral(", calc depth=") + FormatNumber(p.calcDepth, QStringLiteral("-###.0")) +
        QStringLiteral(", phys depth=") + FormatNumber(p.physDepth, QStringLiteral("-###.0"));
    // A field that was not calculated gives its points no dose and no factors to print.
    if (p.notCalculated)
        return text + kPointNotCalculated;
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
    if (DosePointOutsideField(p))
        text += QStringLiteral(" (outside the field)");
    if (DosePointUnderUncountedBlock(field, p))
        text += kBlockNotCountedNote;
    // A dose from meaningless entries is printed as it came out, never as if it were real.
    const QString cause = DosePointInvalidCause(p);
    if (!cause.isEmpty())
        text += QStringLiteral(" INVALID: ") + cause;
    return text;
}

namespace {

// Everything drawn on a page is noted with its rectangle when a list is given.
void Note(std::vector<SheetBlock> *blocks, const QString &what, const QRect &rect)
{
    if (blocks && !rect.isEmpty())
        blocks->push_back({what, rect});
}

// Whether a part of the page is drawn, or only measured to find where the next part begins
// (the measures are the drawing's own, so both give the same positions).
enum class Ink { kDraw, kMeasure };

// Wrapped text drawn (or only measured) and noted; returns its height.
int DrawNotedText(QPainter &g, std::vector<SheetBlock> *blocks, const QString &what, int x,
                  int baseline, int width, const QString &text, Ink ink = Ink::kDraw)
{
    Note(blocks, what, WrappedTextRect(g, x, baseline, width, text));
    if (ink == Ink::kMeasure)
        return WrappedTextHeight(g, text, width);
    return DrawWrappedText(g, x, baseline, width, text);
}

// The text colour of the sheet's white page: the given colour, darkened only as far as it must
// be to read well (the pale green and light blue of the summary would not).
QColor OnPaper(const QColor &colour)
{
    return ReadableOn(colour, {gWhiteC});
}

// Gap between the patient's name, the ID and the gender, points.
constexpr int kHeaderGap = 28;

int DrawHeader(const std::shared_ptr<SetupClass> &setup, QPainter &g, int left, int top, int right,
               std::vector<SheetBlock> *blocks, Ink ink = Ink::kDraw)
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
    // Only a gender that was set is printed: M or F; an unset one prints nothing.
    const int gender = patient ? patient->gender : -1;
    QStringList parts = {QStringLiteral("Patient: ") + (name.isEmpty() ? kNoPatientName : name),
                         QStringLiteral("ID: ") + (id.isEmpty() ? kNoPatientName : id)};
    if (gender == PatientClass::kGenderMale || gender == PatientClass::kGenderFemale)
        parts << QStringLiteral("(") + gGenderStrg.at(size_t(gender)) + QStringLiteral(")");
    // The parts stand apart by a gap rather than by a run of blanks; a line too long for the
    // width is wrapped as one text.
    const QFontMetrics bold = SheetFontMetrics(g);
    std::vector<int> advances;
    advances.reserve(size_t(parts.size()));
    int lineWidth = kHeaderGap * int(parts.size() - 1);
    for (const QString &part : parts) {
        advances.push_back(TextAdvance(g, part));
        lineWidth += advances.back();
    }
    if (lineWidth <= w) {
        int x = left;
        for (qsizetype k = 0; k < parts.size(); ++k) {
            const int advance = advances[size_t(k)];
            Note(blocks, QStringLiteral("header"),
                 QRect(x, y - bold.ascent(), advance, bold.height()));
            if (ink == Ink::kDraw)
                g.drawText(x, y, parts[k]);
            x += advance + kHeaderGap;
        }
        y += bold.height();
    } else {
        y += DrawNotedText(g, blocks, QStringLiteral("header"), left, y, w,
                           parts.join(QLatin1Char(' ')), ink);
    }

    g.setFont(SheetFont(10, false));
    const QString line2 =
        TidySpacing(QStringLiteral("Comment: ") + (patient ? patient->comment : QString()));
    y += DrawNotedText(g, blocks, QStringLiteral("header"), left, y, w, line2, ink) +
         SheetFontMetrics(g).height();

    const QString entry = BeamDirectionName(field, setup->pBeam);
    const QString direction = entry.isEmpty() ? QStringLiteral("?") : entry;
    const int orientation = field.patientOrientation;
    const QString orientationText =
        orientation >= 0 && size_t(orientation) < gOrientationStrg.size()
            ? gOrientationStrg[size_t(orientation)].toLower()
            : QStringLiteral("?");
    const QString line3 = TidySpacing(
        QStringLiteral("Field #: ") + QString::number(FieldNumber(*setup)) + QStringLiteral(" ") +
        field.fieldLabel + QStringLiteral(", Orientation: patient ") + orientationText +
        QStringLiteral(" with gantry ") + direction + QStringLiteral(" at ") +
        FormatNumber(field.gantryAngle, QStringLiteral("000")) + QStringLiteral(" deg."));
    const int h3 = DrawNotedText(g, blocks, QStringLiteral("header"), left, y, w, line3, ink);
    y += h3;
    const int ascent = SheetFontMetrics(g).ascent();
    const QRect bar(left, y - ascent + 2, w, ascent - 2);
    g.fillRect(bar, setup->pBeam->beamColor);
    Note(blocks, QStringLiteral("beam colour bar"), bar);
    return y + h3;
}

int DrawFooter(const std::shared_ptr<SetupClass> &setup, QPainter &g, int left, int right,
               int bottom, std::vector<SheetBlock> *blocks)
{
    const QDateTime now = QDateTime::currentDateTime();
    if (const auto logo = VekLogo32x32()) {
        g.drawImage(QPoint(left, bottom - 32), *logo);
        Note(blocks, QStringLiteral("logo"), QRect(QPoint(left, bottom - 32), logo->size()));
    }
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
    // One line in one piece: the clinic (when it has a name), the program and its version, the
    // date and the time.
    QStringList parts;
    if (gPrefs && !gPrefs->clinicName.trimmed().isEmpty())
        parts << gPrefs->clinicName.trimmed();
    parts << kProgramName + QStringLiteral(" version ") + gVersion
          << locale.toString(now.date(), QLocale::ShortFormat) + QStringLiteral(" ") +
                 locale.toString(now.time(), QLocale::ShortFormat);
    const QString bottomLine = TidySpacing(parts.join(QStringLiteral(", ")));
    const int yA = bottom - 2 - WrappedTextHeight(g, bottomLine, wrap) + metrics.ascent();
    DrawNotedText(g, blocks, QStringLiteral("footer"), x, yA, wrap, bottomLine);
    const QString staffLine =
        QStringLiteral("Doctor: _") + staff(patient.doctor) + QStringLiteral("_") +
        QStringLiteral(", Resident: _") + staff(patient.resident) + QStringLiteral("_") +
        QStringLiteral(", Physicist: _") + staff(patient.physicist) + QStringLiteral("_") +
        QStringLiteral(", Dosimetrist: _") + staff(patient.planner) + QStringLiteral("_");
    const int yB = yA - WrappedTextHeight(g, staffLine, wrap);
    DrawNotedText(g, blocks, QStringLiteral("footer"), x, yB, wrap, staffLine);
    return yB - 2 * metrics.height();
}

} // namespace

int DrawPageHeader(const std::shared_ptr<SetupClass> &setup, QPainter &g, int left, int top,
                   int right, int)
{
    return DrawHeader(setup, g, left, top, right, nullptr);
}

int DrawPageFooter(const std::shared_ptr<SetupClass> &setup, QPainter &g, int left, int, int right,
                   int bottom)
{
    return DrawFooter(setup, g, left, right, bottom, nullptr);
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

bool CanDraw(const std::shared_ptr<SetupClass> &setup)
{
    if (!setup || !setup->pPatient || !setup->pMachine || !setup->pBeam || !setup->pField)
        return false;
    const int modality = setup->pField->modality;
    return modality == FieldClass::kModalityPhoton || modality == FieldClass::kModalityElectron;
}

// One line of the text that flows below the result: a warning or a dose point.
struct FlowLine
{
    QString what;  // for the page's list of blocks
    QString text;  // drawn wrapped
    QColor colour; // text colour on the white page
    bool bold = false;
    bool swatch = false; // a dose point's colour square before the text
    QColor swatchColour;
    int height = 0; // wrapped height, points
};

// Where the text lines go: page by page, the index of the first line and one past the last.
struct FlowPages
{
    std::vector<std::pair<int, int>> pages;
};

// The page's fixed parts: frame, body font metrics, where the text starts and wraps.
struct PageFrame
{
    SheetLayout l;
    int lineHeight = 0, lineAscent = 0;
    int textX = 0, textWidth = 0;
    int pointX = 0, pointWidth = 0;
    int footerTop = 0;
};

PageFrame MakeFrame(QPainter &g, const QRect &page)
{
    PageFrame f;
    const PrefsClass prefs = gPrefs ? *gPrefs : PrefsClass();
    f.l = ComputeSheetLayout(page, prefs.leftMargin, prefs.topMargin, prefs.rightMargin,
                             prefs.bottomMargin);
    g.setFont(SheetFont(10, false));
    const QFontMetrics body = SheetFontMetrics(g);
    f.lineHeight = body.height();
    f.lineAscent = body.ascent();
    f.textX = f.l.innerLeft + f.lineAscent + 4;
    f.textWidth = f.l.innerRight - f.textX;
    f.pointX = f.textX + f.lineHeight + 8;
    f.pointWidth = f.l.innerRight - f.pointX;
    return f;
}

// The warnings (bold, in the warning red), then one line per dose point of a photon field.
std::vector<FlowLine> FlowLines(QPainter &g, const PageFrame &f, const SetupClass &setup,
                                const SheetValues &values)
{
    std::vector<FlowLine> lines;
    g.setFont(SheetFont(10, true));
    for (const QString &warning : values.warnings.split(kWarningLineEnd, Qt::SkipEmptyParts)) {
        FlowLine line;
        line.what = QStringLiteral("warnings");
        line.text = TidySpacing(warning);
        if (line.text.isEmpty())
            continue;
        line.colour = OnPaper(gRedC);
        line.bold = true;
        line.height = WrappedTextHeight(g, line.text, f.l.innerWidth);
        lines.push_back(line);
    }
    g.setFont(SheetFont(10, false));
    const FieldClass &field = *setup.pField;
    if (field.modality == FieldClass::kModalityPhoton && field.numDosePoints > 0) {
        const int count =
            int(std::min<int64_t>(field.numDosePoints, int64_t(field.dosePoint.size())));
        for (int i = 0; i < count; ++i) {
            const auto &p = field.dosePoint[size_t(i)];
            if (!p)
                continue;
            FlowLine line;
            line.what = QStringLiteral("dose point ") + QString::number(i + 1);
            line.text = TidySpacing(DosePointLineText(i, field, *p));
            line.colour = p->inAir || p->notCalculated || !DosePointInvalidCause(*p).isEmpty()
                              ? OnPaper(gBrightRedC)
                              : gBlackC;
            line.swatch = true;
            line.swatchColour = p->rgb;
            line.height = WrappedTextHeight(g, line.text, f.pointWidth);
            lines.push_back(line);
        }
    }
    return lines;
}

// The first page's text above the flowing lines: the machine picture, header, summary
// sentences, formula and boxed result. Returns the baseline where the flowing lines begin.
int DrawFirstPageTop(const std::shared_ptr<SetupClass> &setup, QPainter &g, const PageFrame &f,
                     const SheetValues &values, SheetGeometry &geo, Ink ink = Ink::kDraw,
                     JobPictures *pictures = nullptr)
{
    const SheetLayout &l = f.l;
    const FieldClass &field = *setup->pField;
    const bool photon = field.modality == FieldClass::kModalityPhoton;
    int headerRight = l.innerRight;
    int headerBottom = l.innerTop;
    if (photon) {
        const QRect box(QPoint(l.innerRight - kMachineBoxWidth, l.innerTop),
                        QSize(kMachineBoxWidth, kMachineBoxHeight));
        if (ink == Ink::kDraw) {
            // The unit's picture scaled into a white box once: the same on every sheet.
            const auto make = [&setup, &box] {
                QImage picture(box.size(), QImage::Format_RGB32);
                if (!picture.isNull()) {
                    picture.fill(gWhiteC);
                    QPainter boxPainter(&picture);
                    DrawMachinePicture(boxPainter, picture.size(), setup);
                }
                return picture;
            };
            const QImage picture = pictures ? pictures->Made(QStringLiteral("unit picture ") +
                                                                 setup->pBeam->machinePictureName,
                                                             make)
                                            : make();
            g.drawImage(box.topLeft(), picture);
        }
        Note(&geo.blocks, QStringLiteral("machine picture"), box);
        // The header wraps short of the picture, and the text below begins under it.
        headerRight = box.left() - 6;
        headerBottom = l.innerTop + kMachineBoxHeight + 2;
    }
    int cursorY = DrawHeader(setup, g, l.innerLeft, l.innerTop, headerRight, &geo.blocks, ink);
    g.setFont(SheetFont(10, false));
    cursorY = std::max(cursorY, headerBottom + f.lineAscent);

    const std::pair<const QString *, QColor> paragraphs[] = {
        {&values.summary.line1, gBlueC},
        {&values.summary.setup, photon ? gDarkGreenC : gGreenC},
        {&values.summary.modifiers, gBlackC},
        {&values.summary.Rx, gRedC},
        {&values.formula, gBlackC}};
    int n = 0;
    for (const auto &[source, colour] : paragraphs) {
        ++n;
        const QString text = TidySpacing(*source);
        // A sentence with nothing to say (no beam modifiers) is left out, box and all.
        if (text.isEmpty())
            continue;
        const QColor paperColour = OnPaper(colour);
        const QRect square(l.innerLeft, cursorY - f.lineAscent, f.lineAscent, f.lineAscent);
        FrameRect(g, square, paperColour, 1);
        Note(&geo.blocks, QStringLiteral("paragraph box %1").arg(n), square);
        g.setPen(paperColour);
        cursorY += DrawNotedText(g, &geo.blocks, QStringLiteral("paragraph %1").arg(n), f.textX,
                                 cursorY, f.textWidth, text, ink);
    }

    // The boxed result, centred on the drawing area.
    cursorY += f.lineHeight;
    const bool minutes = photon && setup->pBeam->subType == BeamClass::kSubTypeCobalt60;
    const QString result = ResultLineText(field, values.MU, values.tpsRatio, minutes, values.valid);
    g.setFont(SheetFont(10, true));
    const int w = TextAdvance(g, result);
    const int half = int(w * 0.5);
    const QRect box(l.centreX - half - 16, cursorY - f.lineAscent - 8, w + 32, f.lineAscent + 16);
    g.fillRect(box, gYellowC);
    FrameRect(g, box, gBlackC, 1);
    g.setPen(values.valid ? gBlackC : ReadableOn(gBrightRedC, {gYellowC}));
    if (ink == Ink::kDraw)
        g.drawText(l.centreX - half, cursorY, result);
    Note(&geo.blocks, QStringLiteral("result"), box);
    g.setFont(SheetFont(10, false));
    geo.resultBaseline = cursorY;
    return cursorY + 2 * f.lineHeight;
}

// The baseline at which the flowing lines begin on the first page, found by measuring its top
// with a painter on a scratch picture (the same fonts, so the same heights).
int FirstPageFlowTop(const std::shared_ptr<SetupClass> &setup, const PageFrame &f,
                     const SheetValues &values)
{
    QImage scratch(1, 1, QImage::Format_RGB32);
    QPainter g(&scratch);
    SheetGeometry geo;
    return DrawFirstPageTop(setup, g, f, values, geo, Ink::kMeasure);
}

// The line that says where the sheet goes on, and the line that says where it came from.
QString ContinuedOnText(int nextPage, int pageCount, int linesLeft)
{
    return QStringLiteral("Continued on page %1 of %2: %3 more %4 (warnings and dose points).")
        .arg(nextPage + 1)
        .arg(pageCount)
        .arg(linesLeft)
        .arg(linesLeft == 1 ? QStringLiteral("line") : QStringLiteral("lines"));
}
QString ContinuedFromText(int page, int pageCount)
{
    return QStringLiteral("Calculation sheet continued from page %1 (page %2 of %3).")
        .arg(page)
        .arg(page + 1)
        .arg(pageCount);
}

// The continuation page's top: its header and the line saying where it comes from. Returns the
// baseline where its flowing lines begin.
int DrawContinuationTop(const std::shared_ptr<SetupClass> &setup, QPainter &g, const PageFrame &f,
                        int page, int pageCount, std::vector<SheetBlock> *blocks,
                        Ink ink = Ink::kDraw)
{
    const SheetLayout &l = f.l;
    int cursorY = DrawHeader(setup, g, l.innerLeft, l.innerTop, l.innerRight, blocks, ink);
    g.setFont(SheetFont(10, true));
    g.setPen(gBlackC);
    cursorY += DrawNotedText(g, blocks, QStringLiteral("continued from"), l.innerLeft, cursorY,
                             l.innerWidth, ContinuedFromText(page, pageCount), ink);
    g.setFont(SheetFont(10, false));
    return cursorY + f.lineHeight;
}

// Lines placed page by page. `top` is the baseline of a page's first line; a limit is the
// lowest baseline the line after a page's last may have (its room ends there). Every line goes
// on the first page when they all fit above `aloneLimit`, where the diagram's smallest room
// begins. Otherwise the first page keeps the diagram's readable room below `firstLimit`, and a
// page that does not take every remaining line keeps `continuedHeight` free for the "continued"
// line. Every continuation page takes at least one line, so even a line taller than a page cannot
// hold the sheet up.
FlowPages Paginate(const std::vector<FlowLine> &lines, int firstTop, int aloneLimit, int firstLimit,
                   int nextTop, int nextLimit, int continuedHeight)
{
    FlowPages result;
    int total = 0;
    for (const FlowLine &line : lines)
        total += line.height;
    if (firstTop + total <= std::max(aloneLimit, firstLimit)) {
        result.pages.emplace_back(0, int(lines.size()));
        return result;
    }
    size_t next = 0;
    int top = firstTop, limit = firstLimit;
    while (true) {
        const size_t first = next;
        int remaining = 0;
        for (size_t k = next; k < lines.size(); ++k)
            remaining += lines[k].height;
        if (top + remaining <= limit) {
            next = lines.size();
        } else {
            int y = top;
            while (next < lines.size() && y + lines[next].height + continuedHeight <= limit) {
                y += lines[next].height;
                ++next;
            }
            if (next == first && !result.pages.empty())
                ++next;
        }
        result.pages.emplace_back(int(first), int(next));
        if (next >= lines.size())
            break;
        top = nextTop;
        limit = nextLimit;
    }
    return result;
}

} // namespace

// The lines and the page tops a sheet's pages share, with what they were made from.
struct SheetPlan::Parts
{
    const SetupClass *setup = nullptr;
    const SheetValues *values = nullptr;
    QRect page;
    std::vector<FlowLine> lines;
    int firstTop = 0;        // baseline of the first page's first flowing line
    int nextTop = 0;         // the same on a continuation page
    int continuedHeight = 0; // the "continued on" line's height
};

SheetPlan::SheetPlan() = default;
SheetPlan::~SheetPlan() = default;

namespace {

// The plan's parts for this sheet and page, made when the plan has none for them. The lines are
// measured in the painter's font as DrawPage sets it (the body font), which is left so.
const SheetPlan::Parts &PlanFor(SheetPlan &plan, const std::shared_ptr<SetupClass> &setup,
                                QPainter &g, const PageFrame &f, const QRect &page,
                                const SheetValues &values)
{
    SheetPlan::Parts *parts = plan.parts.get();
    if (parts && parts->setup == setup.get() && parts->values == &values && parts->page == page)
        return *parts;
    auto made = std::make_unique<SheetPlan::Parts>();
    made->setup = setup.get();
    made->values = &values;
    made->page = page;
    made->lines = FlowLines(g, f, *setup, values);
    // The line as long as it can be (page and line counts of four digits), in its bold font.
    g.setFont(SheetFont(10, true));
    made->continuedHeight = WrappedTextHeight(g, ContinuedOnText(9998, 9999, 9999), f.l.innerWidth);
    g.setFont(SheetFont(10, false));
    made->firstTop = FirstPageFlowTop(setup, f, values);
    QImage scratch(1, 1, QImage::Format_RGB32);
    QPainter scratchPainter(&scratch);
    made->nextTop = DrawContinuationTop(setup, scratchPainter, f, 1, 2, nullptr, Ink::kMeasure);
    scratchPainter.end();
    plan.parts = std::move(made);
    return *plan.parts;
}

} // namespace

void DrawPage(const std::shared_ptr<SetupClass> &setup, QPainter &g, const QRect &page,
              const SheetValues &values, SheetGeometry *geometry, int pageIndex,
              JobPictures *pictures, SheetPlan *plan)
{
    if (page.width() <= 0 || page.height() <= 0)
        return;
    const bool complete =
        setup && setup->pPatient && setup->pMachine && setup->pBeam && setup->pField;
    if (!complete) {
        DrawPlaceholderPage(g, page);
        return;
    }
    if (!CanDraw(setup))
        return;
    SheetGeometry local;
    SheetGeometry &geo = geometry ? *geometry : local;
    geo.blocks.clear();
    g.save();
    const PageFrame f = MakeFrame(g, page);
    const SheetLayout &l = f.l;
    geo.layout = l;
    geo.lineHeight = f.lineHeight;
    geo.lineAscent = f.lineAscent;
    g.fillRect(page, gWhiteC);

    // The flowing lines, and the pages they need. The continuation pages start below their
    // header and the "continued from" line.
    SheetPlan ownPlan;
    const SheetPlan::Parts &parts = PlanFor(plan ? *plan : ownPlan, setup, g, f, page, values);
    const std::vector<FlowLine> &lines = parts.lines;
    // The footer is drawn on each page with its own clock, so its top is found on each page.
    const int footerTop =
        DrawFooter(setup, g, l.innerLeft, l.innerRight, l.innerBottom, &geo.blocks);
    const int firstTop = parts.firstTop;
    const int nextTop = parts.nextTop;
    // The first page's lines end a blank line above the diagram's least room; the other pages'
    // lines end at the footer.
    const int textEndAboveFooter = footerTop - f.lineHeight + f.lineAscent;
    const int aloneLimit =
        textEndAboveFooter - DiagramLeastRoom(setup, f.lineHeight, DiagramSize::kSmallest);
    const int firstLimit = textEndAboveFooter - DiagramLeastRoom(setup, f.lineHeight);
    const int nextLimit = footerTop + f.lineAscent;
    const FlowPages flow = Paginate(lines, firstTop, aloneLimit, firstLimit, nextTop, nextLimit,
                                    parts.continuedHeight);
    const int pageCount = int(flow.pages.size());
    const int shown = std::clamp(pageIndex, 0, pageCount - 1);
    geo.page = shown;
    geo.pageCount = pageCount;

    int cursorY = 0;
    if (shown == 0) {
        cursorY = DrawFirstPageTop(setup, g, f, values, geo, Ink::kDraw, pictures);
    } else {
        cursorY = DrawContinuationTop(setup, g, f, shown, pageCount, &geo.blocks);
    }

    const auto [first, end] = flow.pages[size_t(shown)];
    for (int k = first; k < end; ++k) {
        const FlowLine &line = lines[size_t(k)];
        g.setFont(SheetFont(10, line.bold));
        g.setPen(line.colour);
        if (line.swatch) {
            // The point's colour square within its own first line.
            const QRect swatch(f.textX + 1, cursorY - f.lineAscent + 1, f.lineHeight - 2,
                               f.lineHeight - 2);
            g.fillRect(swatch, line.swatchColour);
            Note(&geo.blocks, line.what + QStringLiteral(" colour"), swatch);
            cursorY += DrawNotedText(g, &geo.blocks, line.what, f.pointX, cursorY, f.pointWidth,
                                     line.text);
        } else {
            cursorY += DrawNotedText(g, &geo.blocks, line.what, l.innerLeft, cursorY, l.innerWidth,
                                     line.text);
        }
    }
    g.setFont(SheetFont(10, false));
    if (shown + 1 < pageCount) {
        const int left = int(lines.size()) - end;
        g.setFont(SheetFont(10, true));
        g.setPen(gBlackC);
        cursorY +=
            DrawNotedText(g, &geo.blocks, QStringLiteral("continued on"), l.innerLeft, cursorY,
                          l.innerWidth, ContinuedOnText(shown + 1, pageCount, left));
        g.setFont(SheetFont(10, false));
    }
    if (end > first || shown + 1 < pageCount)
        cursorY += f.lineHeight;

    geo.footerTop = footerTop;
    if (shown == 0) {
        geo.diagramTop = cursorY;
        g.setPen(gBlackC);
        g.setFont(SheetFont(10, false));
        DrawDiagramAndSurroundings(setup, g, geo, values.diagramZoom, pictures);
    }
    g.restore();
}

int SheetPageCount(const std::shared_ptr<SetupClass> &setup, const QRect &page,
                   const SheetValues &values)
{
    if (!CanDraw(setup) || page.width() <= 0 || page.height() <= 0)
        return 1;
    QImage scratch(1, 1, QImage::Format_RGB32);
    QPainter g(&scratch);
    SheetGeometry geo;
    DrawPage(setup, g, page, values, &geo, 0);
    return geo.pageCount;
}
