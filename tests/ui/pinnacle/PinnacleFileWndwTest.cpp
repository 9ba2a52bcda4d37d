#include "ui/patient/PatientWndwTestSupport.h"

#include "core/ImportState.h"
#include "core/SettingsState.h"
#include "planimport/FtpStatusSink.h"
#include "planimport/PinnacleElementList.h"
#include "ui/kit/Label.h"
#include "ui/kit/ProgressBarWndw.h"
#include "ui/kit/TextArea.h"
#include "ui/kit/TreeList.h"
#include "ui/kit/WorkProgress.h"
#include "ui/pinnacle/FTPStatusWndw.h"
#include "ui/pinnacle/PinnacleFileWndw.h"

#include <QElapsedTimer>
#include <QProgressBar>
#include <QPushButton>
#include <QTreeWidgetItem>

using namespace patienttest;

namespace {

class PinnacleFileWndwTest : public PatientWndwTest
{
protected:
    void SetUp() override
    {
        PatientWndwTest::SetUp();
        delete PinnacleFileWndw::Existing();
        w = PinnacleFileWndw::Instance();
        w->show();
        QApplication::processEvents();
    }
    void TearDown() override
    {
        delete PinnacleFileWndw::Existing();
        delete FTPStatusWndw::Existing();
        PatientWndwTest::TearDown();
    }

    // Opens the planning file `text` (written as "name" into VekPinnacle) with the button.
    void OpenText(const QString &name, const QString &text)
    {
        WritePlanFile(name, text);
        (*answers).fileAnswers.push_back(PlanPath(name));
        w->OpenFileBtn()->click();
    }

    // The rows on display as "tag|value|level".
    QStringList Rows() const
    {
        QStringList rows;
        for (QTreeWidgetItem *row : w->pinnacleFileList()->RowsShown())
            rows << QStringLiteral("%1|%2|%3")
                        .arg(row->text(0), row->text(1))
                        .arg(PinnacleFileWndw::RowLevel(row));
        return rows;
    }

    QTreeWidgetItem *Row(int index) const
    {
        return w->pinnacleFileList()->RowsShown().value(index);
    }

    PinnacleFileWndw *w = nullptr;
};

// The form's own check (every row built, the control list in the form's order) runs over every
// form file; here the window as it opens: title, sizes, an empty list, the path it offers.
TEST_F(PinnacleFileWndwTest, OpensEmptyWithItsTitleSizesAndPath)
{
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Pinnacle Inspector"));
    EXPECT_EQ(w->size(), QSize(640, 480));
    EXPECT_EQ(w->minimumSize(), QSize(400, 400));
    EXPECT_EQ(w->pinnacleFileList()->Headings(),
              (QStringList{QStringLiteral("Data Element Name"), QStringLiteral("Contents")}));
    EXPECT_EQ(w->pinnacleFileList()->topLevelItemCount(), 0);
    EXPECT_FALSE(w->FileTimer()->isActive());
    EXPECT_FALSE(w->CopyDirTimer()->isActive());
    EXPECT_TRUE(w->FTPFileBtn()->isEnabled());
    // No patient window, so no patient or plan chosen: the pieces joined as they stand.
    EXPECT_EQ(w->FTPFilePath()->text(),
              gPrefs->pinnacleAddress + QStringLiteral("/") + gPrefs->pinnacleLogin +
                  QStringLiteral("/../../PrimaryPatientData/NewPatients//Plan_"));
}

// Every control follows the window's size; at the creation size the form's places hold.
TEST_F(PinnacleFileWndwTest, ControlsFollowTheWindowSize)
{
    struct Case
    {
        QSize window;
        QRect list, open, import, caption, path;
    } const cases[] = {
        {{640, 480},
         {20, 14, 600, 400},
         {440, 440, 180, 20},
         {20, 440, 120, 20},
         {20, 420, 142, 15},
         {180, 420, 440, 15}},
        // The minimum: W - 40 = 360, H - 80 = 320, W - 200 = 200, H - 40 = 360, H - 60 = 340.
        {{400, 400},
         {20, 14, 360, 320},
         {200, 360, 180, 20},
         {20, 360, 120, 20},
         {20, 340, 142, 15},
         {180, 340, 200, 15}},
        {{900, 700},
         {20, 14, 860, 620},
         {700, 660, 180, 20},
         {20, 660, 120, 20},
         {20, 640, 142, 15},
         {180, 640, 700, 15}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.window.width());
        w->resize(c.window);
        QApplication::processEvents();
        EXPECT_EQ(w->pinnacleFileList()->geometry(), c.list);
        EXPECT_EQ(w->OpenFileBtn()->geometry(), c.open);
        EXPECT_EQ(w->FTPFileBtn()->geometry(), c.import);
        EXPECT_EQ(w->StaticText1()->geometry(), c.caption);
        EXPECT_EQ(w->FTPFilePath()->geometry(), c.path);
    }
}

TEST_F(PinnacleFileWndwTest, TextColourByNestingLevel)
{
    const struct
    {
        int32_t level;
        QColor colour;
    } cases[] = {
        {0, {0, 0, 0}},      {1, {255, 0, 0}},   {2, {0, 0, 128}},    {3, {0, 128, 0}},
        {4, {96, 150, 255}}, {5, {64, 64, 16}},  {6, {128, 32, 128}}, {7, {64, 64, 64}},
        {8, {128, 128, 32}}, {9, {64, 64, 255}}, {10, {0, 0, 0}},     {63, {0, 0, 0}},
        {-1, {0, 0, 0}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(PinnacleFileWndw::LevelColor(c.level), c.colour) << c.level;
}

// Opening a file shows its top level only; a block's rows come with opening its folder and go
// with closing it, coloured by level; the dialog starts in VekPinnacle on the trial file.
TEST_F(PinnacleFileWndwTest, OpensAFileAsFoldersBuiltOnOpening)
{
    OpenText(QStringLiteral("plan.Trial"), QStringLiteral("A = 1;\n"
                                                          "Trial ={\n"
                                                          "  Name = \"Open\";\n"
                                                          "  Inner ={\n"
                                                          "    X = 2;\n"
                                                          "  };\n"
                                                          "};\n"
                                                          "B = \"two\";\n"));
    ASSERT_EQ((*answers).fileDialogs.size(), 1u);
    const FileDialogRequest &dialog = (*answers).fileDialogs.front();
    EXPECT_EQ(dialog.title, QStringLiteral("Select a Pinnacle file"));
    EXPECT_EQ(QDir(dialog.folder), QDir(PlanPath(QString())));
    EXPECT_EQ(dialog.fileName, QStringLiteral("plan.Trial"));
    EXPECT_TRUE(dialog.filters.isEmpty());

    EXPECT_EQ(Rows(), (QStringList{"A|1|0", "Trial|0|0", "B|two|0"}));
    EXPECT_EQ(w->pPDE, gPinnacleFile);
    EXPECT_EQ(Row(1)->childIndicatorPolicy(), QTreeWidgetItem::ShowIndicator);
    EXPECT_EQ(Row(0)->childIndicatorPolicy(), QTreeWidgetItem::DontShowIndicator);

    Row(1)->setExpanded(true);
    EXPECT_EQ(Rows(), (QStringList{"A|1|0", "Trial|0|0", "Name|Open|1", "Inner|0|1", "EOD|0|1",
                                   "B|two|0"}));
    for (int column : {0, 1})
        EXPECT_EQ(Row(2)->foreground(column).color(), QColor(255, 0, 0));
    EXPECT_EQ(Row(0)->foreground(0).color(), QColor(0, 0, 0));
    Row(3)->setExpanded(true);
    EXPECT_EQ(Row(4)->text(0), QStringLiteral("X"));
    EXPECT_EQ(Row(4)->foreground(1).color(), QColor(0, 0, 128));

    // Closing the block drops its rows, the open inner block's among them.
    Row(1)->setExpanded(false);
    EXPECT_EQ(Rows(), (QStringList{"A|1|0", "Trial|0|0", "B|two|0"}));

    // A second file replaces every row, also while folders of the first are open.
    Row(1)->setExpanded(true);
    OpenText(QStringLiteral("other"), QStringLiteral("C = 3;\n"));
    EXPECT_EQ(Rows(), QStringList{"C|3|0"});
}

// Rows on display are shaded white and very pale grey from the top, so opening a folder
// shifts the shading of the rows below it by the rows it inserts.
TEST_F(PinnacleFileWndwTest, RowsAreShadedAlternately)
{
    OpenText(QStringLiteral("plan.Trial"),
             QStringLiteral("A = 1;\nB ={\n  X = 1;\n  Y = 2;\n};\nC = 2;\nD = 3;\n"));
    TreeList *list = w->pinnacleFileList();
    const auto shadeOf = [list](QTreeWidgetItem *row) {
        const QImage image = list->viewport()->grab().toImage();
        const QRect rect = list->visualItemRect(row);
        // Near the right end of the last column, where no text is drawn.
        return QColor(image.pixel(list->viewport()->width() - 6, rect.center().y()));
    };
    const QColor white(255, 255, 255), pale(248, 248, 248);
    QTreeWidgetItem *c = Row(2);
    QTreeWidgetItem *d = Row(3);
    EXPECT_EQ(shadeOf(Row(0)), white);
    EXPECT_EQ(shadeOf(Row(1)), pale);
    EXPECT_EQ(shadeOf(c), white);
    EXPECT_EQ(shadeOf(d), pale);
    Row(1)->setExpanded(true); // X, Y and the block end: three rows more above C and D
    QApplication::processEvents();
    EXPECT_EQ(shadeOf(Row(2)), white);
    EXPECT_EQ(shadeOf(c), pale);
    EXPECT_EQ(shadeOf(d), white);
}

// A cancelled dialog, an unreadable file and a refused file change neither the tree nor the
// list; the two failures say so.
TEST_F(PinnacleFileWndwTest, CancelledOrRefusedFileChangesNothing)
{
    OpenText(QStringLiteral("plan.Trial"), QStringLiteral("A = 1;\nB ={\n  X = 1;\n};\n"));
    Row(1)->setExpanded(true);
    const QStringList before = Rows();
    const std::shared_ptr<PinnacleElement> first = gPinnacleFile->item.front();

    QString deep;
    for (int i = 0; i < 70; ++i)
        deep += QStringLiteral("L%1 ={\n").arg(i);
    WritePlanFile(QStringLiteral("deep"), deep);
    struct Case
    {
        const char *what;
        QString answer; // the path chosen; empty: Cancel
        bool message;
    } const cases[] = {
        {"cancelled", QString(), false},
        {"missing file", PlanPath(QStringLiteral("nothing-here")), true},
        {"nested too deep", PlanPath(QStringLiteral("deep")), true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        (*answers).messages.clear();
        (*answers).fileAnswers.push_back(c.answer);
        w->OpenFileBtn()->click();
        EXPECT_EQ(Rows(), before);
        ASSERT_FALSE(gPinnacleFile->item.empty());
        EXPECT_EQ(gPinnacleFile->item.front(), first);
        EXPECT_EQ((*answers).messages.size(), c.message ? 1u : 0u);
    }
    // The rows still open their blocks.
    Row(1)->setExpanded(false);
    Row(1)->setExpanded(true);
    EXPECT_EQ(Row(2)->text(0), QStringLiteral("X"));
}

// Reading a file and making its rows, when it takes longer than a moment, shows the progress
// window with Stop, modal to the whole program; Stop, while the file is read or while its rows
// are made, leaves the tree and the list as they were and says nothing. The progress window's
// clock moves 0.25 s at each reading, as if every step took that long: the window shows at the
// first step.
TEST_F(PinnacleFileWndwTest, LongOpeningShowsProgressAndStopChangesNothing)
{
    OpenText(QStringLiteral("small"), QStringLiteral("Kept = 1;\n"));
    const QStringList before = Rows();
    ASSERT_EQ(before, QStringList{"Kept|1|0"});
    const std::shared_ptr<PinnacleElement> first = gPinnacleFile->item.front();
    // 100 000 lines: a step every 8192 lines of each of the two readings (the bar's first nine
    // tenths, 0 to 900 of 1000), then every 4096 rows made (900 to 1000).
    WritePlanFile(QStringLiteral("large"), QStringLiteral("A = 1;\n").repeated(100000));

    qint64 now = 0;
    WorkProgress::SetClock([&now] { return now += 250; });
    struct RealClockAfterwards
    {
        ~RealClockAfterwards() { WorkProgress::SetClock({}); }
    } restore;
    ProgressBarWndw *progress = ProgressBarWndw::Instance();
    struct Case
    {
        const char *what;
        int stopFrom; // Stop is clicked at the first step at or past this value; -1: never
    } const cases[] = {
        {"stopped while reading", 0},
        {"stopped while making the rows", 950},
        {"read whole", -1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        (*answers).messages.clear();
        bool shownModalWithStop = false;
        int lastValue = -1;
        const QMetaObject::Connection watch = QObject::connect(
            progress->ProgressBar1(), &QProgressBar::valueChanged, progress, [&](int value) {
                if (progress->ProgressBar1()->maximum() != 1000)
                    return;
                shownModalWithStop = progress->isVisible() && progress->StopBtn()->isVisible() &&
                                     progress->windowModality() == Qt::ApplicationModal;
                lastValue = value;
                if (c.stopFrom >= 0 && value >= c.stopFrom)
                    progress->StopBtn()->click();
            });
        (*answers).fileAnswers.push_back(PlanPath(QStringLiteral("large")));
        w->OpenFileBtn()->click();
        QObject::disconnect(watch);

        EXPECT_TRUE(shownModalWithStop);
        EXPECT_FALSE(progress->isVisible());
        EXPECT_TRUE((*answers).messages.empty());
        if (c.stopFrom >= 0) {
            EXPECT_LT(lastValue, c.stopFrom + 100);
            EXPECT_EQ(Rows(), before);
            EXPECT_EQ(gPinnacleFile->item.front(), first);
        } else {
            EXPECT_GT(lastValue, 990);
            EXPECT_EQ(w->pinnacleFileList()->topLevelItemCount(), 100000);
            EXPECT_EQ(gPinnacleFile->item.size(), 100000u);
            EXPECT_EQ(Row(99999)->text(0), QStringLiteral("A"));
        }
    }
}

TEST_F(PinnacleFileWndwTest, AnEmptyFileShowsOneEmptyRawRow)
{
    OpenText(QStringLiteral("empty"), QString());
    EXPECT_EQ(Rows(), QStringList{"Raw||0"});
}

// ---- Plan-folder import against the test server ----

const QString kRoot = QStringLiteral("PrimaryPatientData/NewPatients/Institution_0/");
const QString kPlan = kRoot + QStringLiteral("Mount_0/Patient_1021/Plan_10/");

const char *const kInstitution = R"(PatientLiteList ={
  PatientLite ={
    PatientID = 1021;
    PatientPath = "Institution_0/Mount_0/Patient_1021";
    FormattedDescription = "DOE&&JANE&&x&&MR-555&&SMITH&&2026-12-01 10:00:00";
  };
};
)";

const char *const kPatientFile = "PatientID = 1021;\n"
                                 "LastName = \"Doe\";\n"
                                 "FirstName = \"Jane\";\n"
                                 "MedicalRecordNumber = \"MR-555\";\n"
                                 "PlanList ={\n"
                                 "  Plan ={\n"
                                 "    PlanID = 10;\n"
                                 "    PlanName = \"Pelvis\";\n"
                                 "  };\n"
                                 "};\n";

const char *const kTrial = "Trial ={\n  Name = \"Open\";\n  BeamList ={\n  };\n};\n";

// Bytes a text-mode transfer would change: CR LF, a lone CR, Latin-1.
const QByteArray kPoints("Poi ={\r\n  Name = \"Iso\xe9\";\r};\n");

class PlanFolderImportTest : public PinnacleFileWndwTest
{
protected:
    void SetUp() override
    {
        PinnacleFileWndwTest::SetUp();
        ASSERT_GT(server.Port(), 0) << server.Error().toStdString();
        server.Put(kPlan + QStringLiteral("plan.Trial"), kTrial);
        server.Put(kPlan + QStringLiteral("plan.Points"), kPoints);
        server.Put(kPlan + QStringLiteral("Images/image.001"), "not copied");
        gPrefs->pinnacleAddress = server.Address();
        gPrefs->pinnacleLogin = kUser;
        gPrefs->pinnaclePassword = kPassword;
        gPrefs->showFTPStatus = true;

        // The patient window shows DOE chosen and plan 10, read from local copies.
        WritePlanFile(QStringLiteral("Institution"), QString::fromLatin1(kInstitution));
        WritePlanFile(QStringLiteral("Patient"), QString::fromLatin1(kPatientFile));
        WritePlanFile(QStringLiteral("plan.Trial"), QString::fromLatin1(kTrial));
        patient = Open();
        ASSERT_EQ(patient->patientList()->rowCount(), 1);
        QTest::mouseClick(patient->localFilesBtn(), Qt::LeftButton, {}, QPoint(5, 10));
        (*answers).questionAnswers.push_back(0); // Replace the new patient's identity
        gestures::ClickListRow(patient->patientList(), 0);
        ASSERT_EQ(patient->planList()->rowCount(), 1);
        patient->planList()->selectRow(0);
        patient->trialListDirty = true;
        patient->UpdateTrialList();
        ASSERT_EQ(patient->trialList()->rowCount(), 1);
        (*answers).messages.clear();
        (*answers).questions.clear();
        // Activating the inspector shows the folder of the plan now chosen.
        QEvent activate(QEvent::WindowActivate);
        QApplication::sendEvent(w, &activate);
    }

    // Presses "Import Plan" and waits until both steps have ended.
    void Import()
    {
        w->FTPFileBtn()->click();
        WaitForIdle();
    }
    void WaitForIdle()
    {
        (void)QTest::qWaitFor(
            [&] {
                return !w->RunningTransfer() && !w->FileTimer()->isActive() &&
                       !w->CopyDirTimer()->isActive();
            },
            60000);
    }

    QByteArray Local(const QString &name) const
    {
        QByteArray bytes;
        ReadWholeFile(PlanPath(name), bytes);
        return bytes;
    }

    FtpTestServer server;
    PatientWndw *patient = nullptr;
};

// The plan's plain files arrive byte for byte in VekPinnacle, its folders do not; each step
// ends in its message; the lists read from the old copies go.
TEST_F(PlanFolderImportTest, CopiesThePlainFilesOfTheChosenPlan)
{
    EXPECT_EQ(w->FTPFilePath()->text(),
              server.Address() + QStringLiteral("/planner/../../PrimaryPatientData/NewPatients/"
                                                "Institution_0/Mount_0/Patient_1021/Plan_10"));
    WritePlanFile(QStringLiteral("plan.Points"), QStringLiteral("old"));
    Import();
    EXPECT_EQ((*answers).Texts(),
              (QStringList{"File list is now available",
                           "Files are now available in the VekPinnacle folder"}));
    EXPECT_EQ(w->planFolderPath,
              QStringLiteral("../../PrimaryPatientData/NewPatients/Institution_0/Mount_0/"
                             "Patient_1021/Plan_10/"));
    EXPECT_EQ(Local(QStringLiteral("plan.Points")), kPoints);
    EXPECT_EQ(Local(QStringLiteral("plan.Trial")), QByteArray(kTrial));
    EXPECT_FALSE(QFileInfo::exists(PlanPath(QStringLiteral("Images"))));
    EXPECT_FALSE(QFileInfo::exists(PlanPath(QStringLiteral("image.001"))));
    EXPECT_EQ(patient->trialList()->rowCount(), 0);
    EXPECT_EQ(patient->beamList()->rowCount(), 0);
    EXPECT_TRUE(log.lines.contains(QStringLiteral("PASS")));
    for (const QString &line : log.lines)
        EXPECT_FALSE(line.contains(kPassword)) << line.toStdString();
    EXPECT_FALSE(w->FTPFilePath()->text().contains(kPassword));
}

// An answerer that changes the password once the listing has been announced, so the copy
// that follows fails to log in.
class PasswordBreaker : public ScriptedAnswerer
{
public:
    void ShowMessage(const MessageRequest &request) override
    {
        ScriptedAnswerer::ShowMessage(request);
        if (request.text == QLatin1String("File list is now available"))
            gPrefs->pinnaclePassword = QStringLiteral("wrong");
    }
};

// A listing or a copy that fails, times out or is stopped shows one message with its cause
// and leaves every local copy as it was.
TEST_F(PlanFolderImportTest, FailuresShowOneMessageAndChangeNoLocalFile)
{
    WritePlanFile(QStringLiteral("plan.Points"), QStringLiteral("old"));
    SilentServer silent;
    struct Case
    {
        const char *name;
        QString address;
        QString password;
        int32_t timeout;
        bool stop;
        bool breakCopy;
        const char *message;  // the last message
        const char *explains; // in its explanation
    } const cases[] = {
        {"wrong password", server.Address(), QStringLiteral("wrong"), 15, false, false,
         "The plan folder could not be listed; nothing was copied.", "530"},
        {"never greets", silent.Address(), kPassword, 2, false, false,
         "The plan folder could not be listed; nothing was copied.", "failed"},
        {"stopped", silent.Address(), kPassword, 15, true, false,
         "The plan folder could not be listed; nothing was copied.", "Stopped."},
        {"copy refused", server.Address(), kPassword, 15, false, true,
         "The plan's files could not be copied; no local file was changed.", "530"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        gPrefs->pinnacleAddress = c.address;
        gPrefs->pinnaclePassword = c.password;
        gPrefs->FTPtimeout = c.timeout;
        auto breaker = std::make_shared<PasswordBreaker>();
        ScriptedAnswerer &recorder = c.breakCopy ? *breaker : *answers;
        if (c.breakCopy)
            SetMessageAnswerer(breaker);
        recorder.messages.clear();
        w->FTPFileBtn()->click();
        if (c.stop) {
            ASSERT_TRUE(QTest::qWaitFor([&] { return w->Progress() && w->Progress()->isVisible(); },
                                        30000));
            w->Progress()->StopBtn()->click();
        }
        WaitForIdle();
        SetMessageAnswerer(answers.answerer);
        ASSERT_FALSE(recorder.messages.empty());
        EXPECT_EQ(recorder.messages.size(), c.breakCopy ? 2u : 1u);
        EXPECT_EQ(recorder.messages.back().text, QString::fromLatin1(c.message));
        EXPECT_TRUE(recorder.messages.back().explanation.contains(QString::fromLatin1(c.explains)))
            << recorder.messages.back().explanation.toStdString();
        EXPECT_FALSE(recorder.messages.back().explanation.contains(kPassword));
        EXPECT_EQ(Local(QStringLiteral("plan.Points")), QByteArray("old"));
        EXPECT_EQ(Local(QStringLiteral("plan.Trial")), QByteArray(kTrial));
        EXPECT_EQ(patient->trialList()->rowCount(), 1);
    }
}

// An answerer that sends the copy that follows the listing to another server (`address`), and
// notes when the listing was announced.
class ServerSwitcher : public ScriptedAnswerer
{
public:
    explicit ServerSwitcher(QString address) : m_address(std::move(address)) {}
    void ShowMessage(const MessageRequest &request) override
    {
        ScriptedAnswerer::ShowMessage(request);
        if (request.text == QLatin1String("File list is now available")) {
            gPrefs->pinnacleAddress = m_address;
            listed.start();
        }
    }
    QElapsedTimer listed;

private:
    QString m_address;
};

// The copy of the plan folder gives up a server that trickles after the preference's time-out,
// as the listing and every other transfer do, not after five times it: the progress window holds
// the program no longer than the user chose.
TEST_F(PlanFolderImportTest, ACopyThatTricklesEndsAtThePreferencesTimeOut)
{
    WritePlanFile(QStringLiteral("plan.Points"), QStringLiteral("old"));
    // A few bytes every two seconds: never silent, far below any useful rate.
    FtpTestServer trickling(4);
    ASSERT_GT(trickling.Port(), 0) << trickling.Error().toStdString();
    trickling.Put(kPlan + QStringLiteral("plan.Trial"), QByteArray(1024, 't'));
    trickling.Put(kPlan + QStringLiteral("plan.Points"), QByteArray(1024, 'p'));
    constexpr int kTimeOutSeconds = 2;
    gPrefs->FTPtimeout = kTimeOutSeconds;
    auto switcher = std::make_shared<ServerSwitcher>(trickling.Address());
    SetMessageAnswerer(switcher);
    Import();
    const qint64 copyMs = switcher->listed.isValid() ? switcher->listed.elapsed() : -1;
    SetMessageAnswerer(answers.answerer);

    ASSERT_FALSE(switcher->messages.empty());
    EXPECT_EQ(switcher->messages.back().text,
              QStringLiteral("The plan's files could not be copied; no local file was changed."));
    EXPECT_TRUE(switcher->messages.back().explanation.contains(QStringLiteral("too slow")))
        << switcher->messages.back().explanation.toStdString();
    // The time-out and the time to connect and to notice, well below five times the time-out.
    ASSERT_GE(copyMs, 0);
    EXPECT_LT(copyMs, 3 * kTimeOutSeconds * 1000);
    EXPECT_EQ(Local(QStringLiteral("plan.Points")), QByteArray("old"));
}

// A missing plan folder, one with folders only, and a choice that names no plan: each says so
// and copies nothing.
TEST_F(PlanFolderImportTest, NothingToCopyIsSaid)
{
    struct Case
    {
        const char *name;
        bool unchoosePlan;
        bool removeFiles; // the plan folder then holds a folder only
        QStringList messages;
    } const cases[] = {
        {"no plan chosen",
         true,
         false,
         {"Choose a patient and a plan in the patient window's planning-server lists first."}},
        {"folders only",
         false,
         true,
         {"File list is now available",
          "The plan folder holds no file to copy; nothing was copied."}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        if (c.removeFiles) {
            ASSERT_TRUE(QDir(server.Home()).remove(kPlan + QStringLiteral("plan.Trial")));
            ASSERT_TRUE(QDir(server.Home()).remove(kPlan + QStringLiteral("plan.Points")));
        }
        if (c.unchoosePlan)
            patient->planList()->clearSelection();
        (*answers).messages.clear();
        Import();
        EXPECT_EQ((*answers).Texts(), c.messages);
        EXPECT_FALSE(QFileInfo::exists(PlanPath(QStringLiteral("plan.Points"))));
        if (c.unchoosePlan)
            patient->planList()->selectRow(0);
    }

    // No plan folder on the server: the listing fails with the server's answer.
    QDir(QDir(server.Home()).filePath(kPlan)).removeRecursively();
    (*answers).messages.clear();
    Import();
    ASSERT_EQ((*answers).messages.size(), 1u);
    EXPECT_TRUE((*answers).messages.front().explanation.contains(QStringLiteral("550")))
        << (*answers).messages.front().explanation.toStdString();
}

// A missing VekPinnacle is made again without a box interrupting the import; the transfer log
// says where it is.
TEST_F(PlanFolderImportTest, MakesTheLocalFolderQuietlyAndLogsWhere)
{
    SetFtpLogProvider([]() -> FtpLog * { return FTPStatusWndw::Instance(); });
    ASSERT_TRUE(QDir(PlanPath(QString())).removeRecursively());
    Import();
    SetFtpLogProvider(nullptr);
    // Only the import's own two reports: no box about the folder.
    EXPECT_EQ((*answers).Texts(),
              (QStringList{"File list is now available",
                           "Files are now available in the VekPinnacle folder"}));
    EXPECT_EQ(Local(QStringLiteral("plan.Points")), kPoints);
    ASSERT_NE(FTPStatusWndw::Existing(), nullptr);
    const QString folder = QDir::toNativeSeparators(QDir::cleanPath(PlanPath(QString())));
    EXPECT_TRUE(FTPStatusWndw::Existing()->msg()->Text().contains(
        QStringLiteral("Planning-server files are kept in ") + folder))
        << FTPStatusWndw::Existing()->msg()->Text().toStdString();
}

} // namespace
