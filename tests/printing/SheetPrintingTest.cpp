// The calculation sheet printed from the running main window to a PDF and read back with
// poppler's pdftotext and pdfinfo; the field diagram probed pixel by pixel.

#include "PrintingTestSupport.h"
#include "beamdata/BeamAccessors.h"
#include "beamdata/BeamDataLookups.h"
#include "core/BeamClass.h"
#include "core/Colors.h"
#include "core/ConstantTables.h"
#include "core/ModifierClass.h"
#include "core/PatientState.h"
#include "document/BlockClass.h"
#include "document/CurrentSelection.h"
#include "document/DosePointClass.h"
#include "dosimetry/CalcMU.h"
#include "dosimetry/FieldMask.h"
#include "platform/NumberFormat.h"
#include "printing/CalcSheet.h"
#include "printing/SheetPictures.h"
#include "ui/kit/ProgressBarWndw.h"
#include "ui/kit/PushButton.h"
#include "ui/kit/WorkProgress.h"

#include <QLabel>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <algorithm>

using namespace gestures;

namespace {

QString SheetMU(double MU)
{
    return QStringLiteral("MU = ") + FormatNumber(MU, QStringLiteral("###"));
}

// The page's text without the footer's date and time line, which changes with the minute.
QString WithoutClock(const QString &pageText)
{
    QStringList kept;
    for (const QString &line : pageText.split(u'\n'))
        if (!line.contains(QStringLiteral("Tarsel version")))
            kept << line;
    return kept.join(u'\n').simplified();
}

// The set-up of field `k` of the current patient, as a sheet of that field is printed from.
std::shared_ptr<SetupClass> SetupOf(int k)
{
    auto setup = std::make_shared<SetupClass>();
    GetCurrentSetup(gPatientIndex, k, *setup);
    return setup;
}

TEST_F(PrintingAtWork, PrintButtonGivesOnePageWithHeaderFormulaMUDosePointsAndFooter)
{
    Patient().name = QStringLiteral("Doe, Jane");
    Patient().id = QStringLiteral("MR-4711");
    Patient().gender = PatientClass::kGenderMale;
    SetUpOpenField(QStringLiteral("10"));
    FieldClass &field = Field();
    // One extra dose point as the block editor makes one (the field's SSD and depths), 2 cm
    // towards X2 and 1 cm towards Y2.
    auto point = std::make_shared<DosePointClass>();
    point->Init(0);
    point->name = QStringLiteral("Cord");
    point->x = 2.0;
    point->y = 1.0;
    point->rgb = QColor(200, 0, 200);
    field.dosePoint = {point};
    field.numDosePoints = 1;
    field.bufferDirty = true;
    field.radiiValid = false;
    // The screen's MU (the main window shows "MU = 300.8": 200 / (1.000 x 0.6650) = 300.75).
    const double screenMU = field.MU;
    ASSERT_NEAR(screenMU, 300.7519, 1e-3);
    const bool dirty = gPatientFileDirty;

    Click(window->PrintButton());

    ASSERT_EQ(PdfPages(pdf), 1);
    const QString text = PdfText(pdf);
    EXPECT_TRUE(text.contains(QStringLiteral("Patient: Doe, Jane ID: MR-4711 (M)")))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Sample Linac"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("MU = 301"))) << text.toStdString();
    EXPECT_EQ(SheetMU(screenMU), QStringLiteral("MU = 301"));
    // The sheet was calculated for this field: its formula and dose point are this field's.
    const FieldResult result = CalcMU(gSetup->pField, gSetup->pMachine, gSetup->pBeam);
    EXPECT_TRUE(text.contains(result.formula.simplified())) << result.formula.toStdString();
    EXPECT_TRUE(text.contains(DosePointLineText(0, *gSetup->pField, *point).simplified()))
        << text.toStdString();
    EXPECT_GT(point->dose, 0.0);
    EXPECT_TRUE(text.contains(QStringLiteral("Tarsel version ") + gVersion)) << text.toStdString();
    // Printing changed nothing the patient file keeps.
    EXPECT_EQ(gPatientFileDirty, dirty);
    EXPECT_DOUBLE_EQ(field.MU, screenMU);
}

// The dose printed for a dose point is the dose the field's MU gives there. A point on the
// prescription point (central axis, the field's SSD 100 and depth 10) gets the prescribed dose:
// 200 cGy, within the 1 % by which the point's sector integration over the 10 x 10 cm field
// differs from the field's equivalent square (the same agreement the point-dose engine shows on
// its own). A point 2.2 cm off axis inside the same field gets nearly as much: the off-axis
// ratio at 10 cm is within 1 % of 1 there and the scatter from the nearer jaws is a little
// less, so 200 within 3 %. The raster is brought up to date the way an import does it (mask
// repainted before any MU), which must cast the new points' rays too: before, their crossings
// stayed empty and the sheet printed a dose of 0.
TEST_F(PrintingAtWork, DosePointDosesArePrintedAsTheFieldDeliversThem)
{
    SetUpOpenField(QStringLiteral("10"));
    FieldClass &field = Field();
    auto atRx = std::make_shared<DosePointClass>();
    atRx->Init(0);
    atRx->name = QStringLiteral("Axis");
    auto offAxis = std::make_shared<DosePointClass>();
    offAxis->Init(1);
    offAxis->name = QStringLiteral("Lung");
    offAxis->x = 2.0;
    offAxis->y = 1.0;
    ASSERT_DOUBLE_EQ(atRx->SSD, 100.0);
    ASSERT_DOUBLE_EQ(atRx->calcDepth, 10.0);
    ASSERT_DOUBLE_EQ(atRx->physDepth, 10.0);
    field.dosePoint = {atRx, offAxis};
    field.numDosePoints = 2;
    field.bufferDirty = true;
    field.radiiValid = false;
    ValidateFieldPicture(gSetup->pField);
    ASSERT_FALSE(field.bufferDirty);

    Click(window->PrintButton());

    const QString text = PdfText(pdf);
    auto printedDose = [&](const QString &name) {
        const QRegularExpression dose(QRegularExpression::escape(name + QStringLiteral("):")) +
                                      QStringLiteral(".*?, dose=([-0-9.]+)"));
        const QRegularExpressionMatch match = dose.match(text);
        EXPECT_TRUE(match.hasMatch()) << name.toStdString() << " in " << text.toStdString();
        return match.captured(1).toDouble();
    };
    EXPECT_NEAR(printedDose(QStringLiteral("Axis")), 200.0, 2.0);
    EXPECT_NEAR(printedDose(QStringLiteral("Lung")), 200.0, 6.0);
    EXPECT_EQ(FormatNumber(printedDose(QStringLiteral("Lung")), QStringLiteral("###.0")),
              FormatNumber(offAxis->dose, QStringLiteral("###.0")));
}

TEST_F(PrintingAtWork, InvalidMUIsPrintedAsInvalid)
{
    SetUpOpenField(QStringLiteral("10"));
    Type(window->PUserFactorField(), QStringLiteral("0"));
    ASSERT_FALSE(window->ResultShownValid());
    Click(window->PrintButton());
    const QString text = PdfText(pdf);
    EXPECT_TRUE(text.contains(QStringLiteral("INVALID - see WARNINGS"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("WARNINGS for field 1"))) << text.toStdString();
}

TEST_F(PrintingAtWork, PrintAllAsksForThePrintableFieldsAndPrintsEachWithItsOwnMU)
{
    SetUpOpenField(QStringLiteral("10"));
    const double firstMU = Field().MU;
    ChooseRow(window->fieldMenu(), QStringLiteral("2"));
    ASSERT_EQ(Patient().fieldIndex, 1);
    SetUpOpenField(QStringLiteral("20"));
    const double secondMU = Field().MU;
    // A larger field scatters more: fewer MU, and a different whole number on the sheet.
    ASSERT_NE(SheetMU(firstMU), SheetMU(secondMU));
    // Field 3 names a unit the beam data lack: it has no beam and is not printed.
    Patient().field[2]->machineName = QStringLiteral("No Such Unit");
    for (int k = 0; k < 3; ++k)
        Patient().field[size_t(k)]->enable = true;
    ChooseRow(window->fieldMenu(), QStringLiteral("1"));
    ASSERT_EQ(Patient().fieldIndex, 0);
    const QString summaryBefore = gSummary->line1 + gSummary->setup + gSummary->Rx;
    const bool dirty = gPatientFileDirty;
    answers->questionAnswers.push_back(0); // "Print"

    Click(window->PrintAllBtn());

    ASSERT_EQ(answers->questions.size(), 1u);
    EXPECT_EQ(answers->questions[0].text, QStringLiteral("Print 2 fields?"));
    // The marked field that is left out is named, with its cause.
    EXPECT_EQ(
        answers->questions[0].explanation,
        QStringLiteral(
            "Field #3 cannot be printed: The unit \"No Such Unit\" is not in the beam data."));
    EXPECT_EQ(answers->questions[0].buttons,
              QStringList({QStringLiteral("Print"), QStringLiteral("Cancel")}));
    ASSERT_EQ(PdfPages(pdf), 2);
    const QString first = PdfText(pdf, 1), second = PdfText(pdf, 2);
    EXPECT_TRUE(first.contains(SheetMU(firstMU) + QStringLiteral(" "))) << first.toStdString();
    EXPECT_TRUE(first.contains(QStringLiteral("Field #: 1"))) << first.toStdString();
    EXPECT_TRUE(second.contains(SheetMU(secondMU) + QStringLiteral(" "))) << second.toStdString();
    EXPECT_TRUE(second.contains(QStringLiteral("Field #: 2"))) << second.toStdString();
    // The current field is current again, the summary describes it, nothing stored changed.
    EXPECT_EQ(Patient().fieldIndex, 0);
    EXPECT_EQ(gSetup->pField, Patient().field[0]);
    EXPECT_EQ(gSummary->line1 + gSummary->setup + gSummary->Rx, summaryBefore);
    EXPECT_EQ(Patient().field[2]->machineName, QStringLiteral("No Such Unit"));
    EXPECT_EQ(gPatientFileDirty, dirty);
}

// Print All shows its progress, sheet by sheet, in the progress window, which keeps every other
// window from input while it is shown; Stop cancels the whole job and changes nothing. The
// progress window's clock moves 0.25 s at each reading, as if every sheet took that long: the
// window shows at the first sheet and takes every step.
TEST_F(PrintingAtWork, PrintAllShowsItsProgressAndStopCancelsTheJob)
{
    qint64 now = 0;
    WorkProgress::SetClock([&now] { return now += 250; });
    struct RealClockAfterwards
    {
        ~RealClockAfterwards() { WorkProgress::SetClock({}); }
    } restore;
    SetUpOpenField(QStringLiteral("10"));
    ChooseRow(window->fieldMenu(), QStringLiteral("2"));
    SetUpOpenField(QStringLiteral("20"));
    ChooseRow(window->fieldMenu(), QStringLiteral("1"));
    Patient().field[0]->enable = Patient().field[1]->enable = true;
    ProgressBarWndw *progress = ProgressBarWndw::Instance();
    struct Seen
    {
        int value, maximum;
        bool shownModal;
        QString comment;
    };
    std::vector<Seen> seen;
    bool stopAtFirstSheet = false;
    const QMetaObject::Connection watch = QObject::connect(
        progress->ProgressBar1(), &QProgressBar::valueChanged, progress, [&](int value) {
            seen.push_back(
                {value, progress->ProgressBar1()->maximum(),
                 progress->isVisible() && progress->windowModality() == Qt::ApplicationModal,
                 progress->Comment()->text()});
            if (stopAtFirstSheet && value == 1)
                progress->StopBtn()->click();
        });

    answers->questionAnswers.push_back(0); // "Print"
    Click(window->PrintAllBtn());
    ASSERT_EQ(PdfPages(pdf), 2);
    // One step per sheet printed, out of 2, while the window is up; then back to 0 of 100.
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0].value, 1);
    EXPECT_EQ(seen[0].maximum, 2);
    EXPECT_TRUE(seen[0].shownModal);
    EXPECT_EQ(seen[1].value, 2);
    EXPECT_TRUE(seen[1].shownModal);
    EXPECT_EQ(seen[2].value, 0);
    EXPECT_EQ(seen[2].maximum, 100);
    EXPECT_FALSE(progress->isVisible());
    EXPECT_FALSE(progress->StopBtn()->isVisible());

    QFile::remove(pdf);
    seen.clear();
    stopAtFirstSheet = true;
    answers->questionAnswers.push_back(0);
    Click(window->PrintAllBtn());
    EXPECT_FALSE(QFile::exists(pdf)) << "a stopped job prints nothing";
    EXPECT_EQ(Patient().fieldIndex, 0);
    EXPECT_EQ(gSetup->pField, Patient().field[0]);
    EXPECT_FALSE(progress->isVisible());
    QObject::disconnect(watch);
}

TEST_F(PrintingAtWork, PrintAllCancelledOrWithoutIncludedFieldsPrintsNothing)
{
    SetUpOpenField(QStringLiteral("10"));
    Click(window->PrintAllBtn());
    EXPECT_TRUE(
        answers->Texts().contains(QStringLiteral("There are no fields marked as included.")));
    Field().enable = true;
    answers->questionAnswers.push_back(1); // "Cancel"
    Click(window->PrintAllBtn());
    ASSERT_EQ(answers->questions.size(), 1u);
    EXPECT_EQ(answers->questions[0].text, QStringLiteral("Print 1 fields?"));
    EXPECT_TRUE(answers->questions[0].explanation.isEmpty());
    EXPECT_FALSE(QFile::exists(pdf));
}

// A field whose sheet cannot be drawn (no energy chosen, or a beam the unit's data lack) is not
// printed, and the user is told why, by Print and by Print All, instead of getting no sheet
// without a word or being told that no field is marked.
TEST_F(PrintingAtWork, AFieldWithoutItsBeamIsNotPrintedAndTheUserIsToldWhy)
{
    struct Case
    {
        const char *beam;
        int32_t modality;
        const char *cause;
    } const cases[] = {
        {"None", FieldClass::kModalityPhoton, "No beam energy selected."},
        {"10X", FieldClass::kModalityPhoton,
         "The beam \"10X\" is not in the beam data of the unit \"Sample Linac\"."},
        // The modality is the cause, not the unit (which said "Sample Linac" was not in the
        // beam data).
        {"6 MV", -1,
         "The modality -1 is unknown (modality 0 photons, 1 electrons); no MU was formed."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.beam);
        SetUpOpenField(QStringLiteral("10"));
        Field().enable = true;
        Field().beamName[size_t(FieldClass::kModalityPhoton)] = QString::fromUtf8(c.beam);
        Field().modality = c.modality;
        GetCurrentSetup(gPatientIndex, -1, *gSetup);
        ASSERT_FALSE(gSetup->pBeam);
        const size_t before = answers->messages.size();

        Click(window->PrintButton());
        ASSERT_EQ(answers->messages.size(), before + 1);
        EXPECT_EQ(answers->messages.back().text,
                  QStringLiteral("The calculation sheet cannot be printed."));
        EXPECT_EQ(answers->messages.back().explanation, QString::fromUtf8(c.cause));

        Click(window->PrintAllBtn());
        ASSERT_EQ(answers->messages.size(), before + 2);
        EXPECT_EQ(answers->messages.back().text,
                  QStringLiteral("None of the fields marked as included can be printed."));
        EXPECT_EQ(answers->messages.back().explanation,
                  QStringLiteral("Field #1 cannot be printed: ") + QString::fromUtf8(c.cause));
        EXPECT_TRUE(answers->questions.empty());
        EXPECT_FALSE(QFile::exists(pdf));
    }
}

// Every sheet is calculated for its own field: two fields printed in either order give the same
// two pages.
TEST_F(PrintingAtWork, EachSheetShowsItsOwnCalculationInEitherOrder)
{
    SetUpOpenField(QStringLiteral("10"));
    ChooseRow(window->fieldMenu(), QStringLiteral("2"));
    SetUpOpenField(QStringLiteral("20"));
    ChooseRow(window->fieldMenu(), QStringLiteral("1"));
    const auto a = SetupOf(0), b = SetupOf(1);
    const QString ab = folder.filePath(QStringLiteral("ab.pdf"));
    const QString ba = folder.filePath(QStringLiteral("ba.pdf"));
    ASSERT_TRUE(WriteSheetsToPdf({a, b}, ab));
    ASSERT_TRUE(WriteSheetsToPdf({b, a}, ba));
    ASSERT_EQ(PdfPages(ab), 2);
    ASSERT_EQ(PdfPages(ba), 2);
    const QString a1 = WithoutClock(PdfText(ab, 1, true)), b1 = WithoutClock(PdfText(ab, 2, true));
    const QString b2 = WithoutClock(PdfText(ba, 1, true)), a2 = WithoutClock(PdfText(ba, 2, true));
    EXPECT_EQ(a1, a2);
    EXPECT_EQ(b1, b2);
    EXPECT_NE(a1, b1);
    EXPECT_TRUE(a1.contains(SheetMU(CalcMU(a->pField, a->pMachine, a->pBeam).MU)));
    EXPECT_TRUE(b1.contains(SheetMU(CalcMU(b->pField, b->pMachine, b->pBeam).MU)));
}

// One image in a PDF as poppler's pdfimages lists it: the page that shows it, its kind ("image",
// "smask"), its size in pixels and the PDF object that holds it.
struct PdfImage
{
    int page = 0;
    QString type;
    QSize size;
    int object = 0;
};

std::vector<PdfImage> PdfImages(const QString &path)
{
    QProcess process;
    process.start(QStringLiteral("pdfimages"), {QStringLiteral("-list"), path});
    EXPECT_TRUE(process.waitForFinished(60000));
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    std::vector<PdfImage> images;
    // page num type width height color comp bpc enc interp object ID x-ppi y-ppi size ratio
    for (const QString &line : QString::fromUtf8(process.readAllStandardOutput()).split(u'\n')) {
        const QStringList cells = line.simplified().split(u' ');
        bool isRow = false;
        const int page = cells.value(0).toInt(&isRow);
        if (isRow && cells.size() > 10)
            images.push_back(
                {page, cells[2], QSize(cells[3].toInt(), cells[4].toInt()), cells[10].toInt()});
    }
    return images;
}

// The PDF objects that hold the images of `size` on each page, page by page from 1.
std::vector<int> ObjectsBySize(const std::vector<PdfImage> &images, QSize size, int pages)
{
    std::vector<int> objects(size_t(pages), 0);
    for (const PdfImage &image : images)
        if (image.type == QStringLiteral("image") && image.size == size && image.page >= 1 &&
            image.page <= pages)
            objects[size_t(image.page - 1)] = image.object;
    return objects;
}

// Print All of three sheets writes each distinct picture into the PDF once: the unit's picture
// (70 x 50 points) of every sheet is one object, and so are the equal field diagrams and set-up
// pictures of fields 1 and 2 (the same open 10 x 10 field); field 3's 20 x 20 diagram is another.
TEST_F(PrintingAtWork, PrintAllWritesEachDistinctPictureOnceIntoThePdf)
{
    SetUpOpenField(QStringLiteral("10"));
    ChooseRow(window->fieldMenu(), QStringLiteral("2"));
    SetUpOpenField(QStringLiteral("10"));
    ChooseRow(window->fieldMenu(), QStringLiteral("3"));
    SetUpOpenField(QStringLiteral("20"));
    ChooseRow(window->fieldMenu(), QStringLiteral("1"));
    for (int k = 0; k < 3; ++k)
        Patient().field[size_t(k)]->enable = true;
    answers->questionAnswers.push_back(0); // "Print"

    Click(window->PrintAllBtn());

    ASSERT_EQ(PdfPages(pdf), 3);
    const std::vector<PdfImage> images = PdfImages(pdf);
    const std::vector<int> unit = ObjectsBySize(images, QSize(70, 50), 3);
    ASSERT_NE(unit[0], 0) << "the sample linac's picture is printed";
    EXPECT_EQ(unit, std::vector<int>(3, unit[0]));
    // The diagram is each page's largest picture.
    std::vector<int> diagram(3, 0);
    std::vector<QSize> diagramSize(3);
    for (const PdfImage &image : images)
        if (image.type == QStringLiteral("image") && image.page >= 1 && image.page <= 3 &&
            image.size.width() > diagramSize[size_t(image.page - 1)].width()) {
            diagram[size_t(image.page - 1)] = image.object;
            diagramSize[size_t(image.page - 1)] = image.size;
        }
    ASSERT_GT(diagramSize[0].width(), 100);
    EXPECT_EQ(diagram[1], diagram[0]) << "fields 1 and 2 have the same diagram";
    EXPECT_NE(diagram[2], diagram[0]) << "field 3's diagram is its own";
    const std::vector<int> setupPicture = ObjectsBySize(images, QSize(80, 80), 3);
    ASSERT_NE(setupPicture[0], 0);
    EXPECT_EQ(setupPicture[1], setupPicture[0]);
    // Still one sheet per field, each its own.
    EXPECT_TRUE(PdfText(pdf, 3).contains(QStringLiteral("Field #: 3")));
}

// A job paints the unit's picture once for all its sheets, and keeps one copy of each distinct
// diagram and set-up picture: two sheets of the same field, then one of a larger field.
TEST_F(PrintingAtWork, AJobPaintsEachPictureOnce)
{
    SetUpOpenField(QStringLiteral("10"));
    ChooseRow(window->fieldMenu(), QStringLiteral("2"));
    SetUpOpenField(QStringLiteral("20"));
    ChooseRow(window->fieldMenu(), QStringLiteral("1"));
    JobPictures pictures;
    // The page above its footer, whose clock changes with the minute.
    auto drawSheet = [](const std::shared_ptr<SetupClass> &setup, JobPictures *kept) {
        QImage page(612, 792, QImage::Format_RGB32);
        QPainter g(&page);
        SheetGeometry geometry;
        DrawPage(setup, g, QRect(0, 0, 612, 792), CalculateSheet(setup), &geometry, 0, kept);
        g.end();
        return page.copy(0, 0, 612, geometry.footerTop);
    };
    const QImage first = drawSheet(SetupOf(0), &pictures);
    EXPECT_EQ(pictures.MadeCount(), 1) << "the unit's picture";
    EXPECT_EQ(pictures.SharedCount(), 2) << "the diagram and the set-up picture";
    EXPECT_EQ(drawSheet(SetupOf(0), &pictures), first);
    EXPECT_EQ(pictures.MadeCount(), 1);
    EXPECT_EQ(pictures.SharedCount(), 2);
    drawSheet(SetupOf(1), &pictures);
    EXPECT_EQ(pictures.MadeCount(), 1);
    EXPECT_EQ(pictures.SharedCount(), 3) << "the larger field's diagram";
    // The kept pictures draw the page as a sheet drawn without them.
    EXPECT_EQ(drawSheet(SetupOf(0), nullptr), first);
}

// Print All keeps a field's raster only while the field is printed: a field whose raster its
// calculation had to draw gives it up after its sheet, the current field keeps its own, and the
// sheet printed again without the raster is the same.
TEST_F(PrintingAtWork, PrintAllKeepsNoRasterOfAFieldThatIsNotCurrent)
{
    SetUpOpenField(QStringLiteral("10"));
    ChooseRow(window->fieldMenu(), QStringLiteral("2"));
    SetUpOpenField(QStringLiteral("20"));
    ChooseRow(window->fieldMenu(), QStringLiteral("1"));
    Patient().field[0]->enable = true;
    Patient().field[1]->enable = true;
    FieldClass &second = *Patient().field[1];
    // As after an edit not yet calculated: the job draws the raster for its MU.
    second.bufferDirty = true;
    answers->questionAnswers.push_back(0); // "Print"
    Click(window->PrintAllBtn());
    ASSERT_EQ(PdfPages(pdf), 2);
    EXPECT_FALSE(second.bufferDirty);
    EXPECT_FALSE(second.buffer) << "the field that is not current";
    EXPECT_TRUE(Patient().field[0]->buffer) << "the current field";
    const QString firstJob = WithoutClock(PdfText(pdf, 2, true));

    answers->questionAnswers.push_back(0); // "Print"
    Click(window->PrintAllBtn());
    ASSERT_EQ(PdfPages(pdf), 2);
    EXPECT_FALSE(second.buffer);
    EXPECT_EQ(WithoutClock(PdfText(pdf, 2, true)), firstJob);
    EXPECT_TRUE(firstJob.contains(SheetMU(second.MU))) << firstJob.toStdString();
}

// A field printed without ever being shown gives the same sheet as after it was shown: the
// sheet runs the field's rules as every edit does. Field 2 holds an SSD of 100 cm in an
// isocentric set-up 10 cm deep and a calculation depth of 12 cm without a planning-system MU,
// as a file from elsewhere might: its rules make the SSD 100 - 10 = 90 cm and the
// calculation depth 10 cm.
TEST_F(PrintingAtWork, AFieldPrintedUnseenEqualsTheFieldPrintedAfterBeingShown)
{
    SetUpOpenField(QStringLiteral("10"));
    ChooseRow(window->fieldMenu(), QStringLiteral("2"));
    SetUpOpenField(QStringLiteral("12"));
    ChooseRow(window->fieldMenu(), QStringLiteral("1"));
    FieldClass &second = *Patient().field[1];
    second.setupMode = FieldClass::kSetupSAD;
    second.SSD = 100.0;
    second.TPSEnable = false;
    second.calcDepth = 12.0;
    const QString unseen = folder.filePath(QStringLiteral("unseen.pdf"));
    ASSERT_TRUE(WriteSheetsToPdf({SetupOf(1)}, unseen));
    EXPECT_DOUBLE_EQ(second.SSD, 90.0);
    EXPECT_DOUBLE_EQ(second.calcDepth, 10.0);

    ChooseRow(window->fieldMenu(), QStringLiteral("2"));
    ASSERT_EQ(gSetup->pField.get(), &second);
    const QString shown = folder.filePath(QStringLiteral("shown.pdf"));
    ASSERT_TRUE(WriteSheetsToPdf({SetupOf(1)}, shown));
    const QString before = WithoutClock(PdfText(unseen, 1, true));
    EXPECT_EQ(before, WithoutClock(PdfText(shown, 1, true)));
    EXPECT_TRUE(before.contains(SheetMU(window->CurrentResult().MU))) << before.toStdString();
}

// A paragraph too long for one line is printed whole, its words in order, over several lines,
// and in the same lines each time the sheet is printed (the second time from kept measures).
TEST_F(PrintingAtWork, WrappedParagraphPrintsWholeAndTheSameEachTime)
{
    SetUpOpenField(QStringLiteral("10"));
    const QString comment = QStringLiteral(
        "Left breast tangents after lumpectomy; match the supraclavicular field at the marked "
        "line, check the couch angle and the bolus on every fraction, and call the physicist "
        "before the first treatment.");
    Patient().comment = comment;
    auto setup = std::make_shared<SetupClass>();
    GetCurrentSetup(gPatientIndex, -1, *setup);
    const QString once = folder.filePath(QStringLiteral("once.pdf"));
    const QString again = folder.filePath(QStringLiteral("again.pdf"));
    ASSERT_TRUE(WriteSheetsToPdf({setup}, once));
    ASSERT_TRUE(WriteSheetsToPdf({setup}, again));
    auto linesOf = [](const QString &pdfPath) {
        QStringList kept;
        for (const QString &line : PdfText(pdfPath, 1, true).split(u'\n'))
            if (!line.contains(QStringLiteral("Tarsel version")))
                kept << line;
        return kept;
    };
    const QStringList first = linesOf(once);
    EXPECT_EQ(first, linesOf(again));
    const QString text = Normalized(first.join(u'\n'));
    EXPECT_TRUE(text.contains(QStringLiteral("Comment: ") + comment)) << text.toStdString();
    // Wrapped: the line that begins the comment does not end it.
    const auto start = std::find_if(first.begin(), first.end(), [](const QString &line) {
        return line.contains(QStringLiteral("Comment: Left breast"));
    });
    ASSERT_NE(start, first.end()) << first.join(u'\n').toStdString();
    EXPECT_FALSE(start->contains(QStringLiteral("first treatment."))) << start->toStdString();
}

// Each sheet prints the set-up picture of its own field, not the main window's: field 2 at IEC
// gantry 90 with the 30-degree wedge, heel X1, printed while field 1 (gantry 0, no wedge) is
// current. In the 80-point picture (see the set-up picture's tests for the geometry) the head's
// tip edge then runs down x = 40 + 7.56 -> 47 (y 33 .. 46); the wedge (a = 20,
// b = 20 tan 15 = 5.359) turned a quarter clockwise has its thick end along the top, corners
// (34.64, 20), (45.36, 20), (45.36, 60), so (44, 24) is inside it.
TEST_F(PrintingAtWork, SheetShowsTheSetupPictureOfItsOwnField)
{
    SetUpOpenField(QStringLiteral("10"));
    ChooseRow(window->fieldMenu(), QStringLiteral("2"));
    SetUpOpenField(QStringLiteral("10"));
    ChooseRow(window->fieldMenu(), QStringLiteral("1"));
    FieldClass &second = *Patient().field[1];
    second.gantryAngle = 90;
    second.wedgeName = QStringLiteral("W30");
    second.wedgeOrientation = FieldClass::kWedgeHeelX1;
    auto setup = std::make_shared<SetupClass>();
    GetCurrentSetup(gPatientIndex, 1, *setup);
    ASSERT_EQ(setup->pField, Patient().field[1]);
    ASSERT_EQ(GetBeamGantryConfig(setup->pBeam), 1);
    ASSERT_GE(GetWedgeIndex(setup->pBeam, QStringLiteral("W30")), 0);

    QImage page(612, 792, QImage::Format_RGB32);
    page.fill(Qt::gray);
    QPainter g(&page);
    SheetGeometry geometry;
    DrawPage(setup, g, QRect(0, 0, 612, 792), CalculateSheet(setup), &geometry);
    g.end();
    const QRect shown = geometry.setupPicture;
    ASSERT_EQ(shown.size(), QSize(80, 80));
    EXPECT_EQ(shown.topLeft(), QPoint(geometry.layout.innerLeft, geometry.diagramTop));
    const QPoint at = shown.topLeft();
    EXPECT_EQ(page.pixelColor(at + QPoint(47, 44)), gMediumGrayC) << "head to the right";
    EXPECT_NE(page.pixelColor(at + QPoint(40, 32)), gMediumGrayC) << "not up as field 1's";
    EXPECT_EQ(page.pixelColor(at + QPoint(44, 24)), gPaleBrassC) << "the wedge's thick end";
    // The wedge's angle, 30, in the picture's top right corner.
    int dark = 0;
    for (int y = 0; y < 12; ++y)
        for (int x = 56; x < 80; ++x)
            dark += qGray(page.pixel(at + QPoint(x, y))) < 128 ? 1 : 0;
    EXPECT_GT(dark, 0);
}

// A blocked 10 x 10 field with the 30-degree wedge, heel X2, on a 400-point diagram.
// Working: the beam's largest field is 40 x 40 cm, so at zoom 1 pixelsPerCm = 400 / 40 = 10;
// the axis is at (200, 200). Jaws 5 cm each way: opening (150, 150, 100, 100), outlined 2 points
// thick inside it (x 150, 151 and 248, 249). Wedge W30 drawn 20 x 40 cm: W = 200, halfW = 100,
// bands from x = 100 to 300, each Int(200 / 32 = 6.25) = 6 wide since p steps Int(p + 6.25):
// band i covers 100 + 6i .. 105 + 6i, band 31 the rest, 286 .. 299; heel X2: band i takes shade
// i, band 31 shade 31. Block: the square +-3 cm -> 170 .. 230 filled white over the blue
// opening. Probe rows avoid the grid lines (every 10 points from the axis): y = 175, 185.
TEST_F(PrintingAtWork, BlockedWedgedFieldDiagramSitsWhereTheGeometryPutsIt)
{
    SetUpOpenField(QStringLiteral("10"));
    FieldClass &field = Field();
    ASSERT_DOUBLE_EQ(field.X1, 5.0);
    ASSERT_DOUBLE_EQ(field.Y1, 5.0);
    const int32_t wedge = GetWedgeIndex(gSetup->pBeam, QStringLiteral("W30"));
    ASSERT_GE(wedge, 0);
    ASSERT_DOUBLE_EQ(gSetup->pBeam->modifiers[size_t(wedge)]->maxFieldWidth, 20.0);
    ASSERT_DOUBLE_EQ(gSetup->pBeam->modifiers[size_t(wedge)]->maxFieldLength, 40.0);
    field.wedgeName = QStringLiteral("W30");
    field.wedgeOrientation = FieldClass::kWedgeHeelX2;
    field.printZoom = 1.0;
    field.block = std::make_shared<BlockClass>();
    field.block->x = {-3.0, 3.0, 3.0, -3.0};
    field.block->y = {-3.0, -3.0, 3.0, 3.0};
    field.block->numPoints = 4;

    double ppc = 0.0;
    const QImage diagram = DrawFieldDiagram(gSetup, 400, 0.0, &ppc);
    ASSERT_EQ(diagram.size(), QSize(400, 400));
    EXPECT_DOUBLE_EQ(ppc, 10.0);
    struct Probe
    {
        int x, y;
        QColor colour;
        const char *what;
    };
    const Probe probes[] = {
        {95, 175, gPaleGreenC, "beyond the wedge's toe"},
        {103, 175, gBrassC[0], "band 0"},
        {113, 175, gBrassC[2], "band 2 (112 .. 117)"},
        {145, 175, gBrassC[7], "band 7 (142 .. 147)"},
        {295, 175, gBrassC[31], "band 31 (286 .. 299)"},
        {305, 175, gPaleGreenC, "beyond the heel"},
        {149, 175, gBrassC[8], "band 8 just left of the jaw (148 .. 153)"},
        {150, 175, gBlackC, "jaw outline, first column"},
        {151, 175, gBlackC, "jaw outline, second column"},
        {152, 175, gBlockBlueC, "blocked opening"},
        {165, 185, gBlockBlueC, "left of the block"},
        {175, 185, gWhiteC, "inside the block's opening"},
        {225, 185, gWhiteC, "inside the block's opening"},
        {235, 185, gBlockBlueC, "right of the block"},
        {248, 175, gBlackC, "jaw outline, right"},
        {249, 175, gBlackC, "jaw outline, right"},
        {175, 151, gBlackC, "jaw outline, top"},
        {175, 148, gBrassC[12], "band 12 (172 .. 177) above the jaws"},
    };
    for (const Probe &p : probes) {
        EXPECT_EQ(diagram.pixelColor(p.x, p.y), p.colour) << p.what << " at " << p.x << ", " << p.y;
    }

    // On the page the same picture is centred in the room the text leaves.
    QImage page(612, 792, QImage::Format_RGB32);
    page.fill(Qt::gray);
    QPainter g(&page);
    SheetGeometry geometry;
    DrawPage(gSetup, g, QRect(0, 0, 612, 792), CalculateSheet(gSetup), &geometry);
    g.end();
    ASSERT_FALSE(geometry.picture.isEmpty());
    const QRect shown = geometry.picture;
    const double scale = geometry.pixelsPerCm;
    // Band 0 begins 10 cm left of the axis: axisX - round(scale x 10).
    const int axisX = shown.left() + int(std::lround(shown.width() / 2.0));
    const int axisY = shown.top() + int(std::lround(shown.height() / 2.0));
    EXPECT_EQ(page.pixelColor(axisX - int(std::lround(scale * 10)) + 1, axisY - int(scale * 2.5)),
              gBrassC[0]);
    EXPECT_EQ(page.pixelColor(axisX - int(std::lround(scale * 5)), axisY - int(scale * 2.5)),
              gBlackC);
}

} // namespace
