// A patient file that lost lines, opened and worked on through the main window as a user does:
// the field holding values its file did not give shows its MU invalid with a cause naming them,
// on the screen, in the field list and on the sheet, until the user sets each value again; a
// Save of such a patient asks first and by default writes nothing; a whole file opens silently.

#include "printing/PrintingTestSupport.h"

#include "core/Colors.h"
#include "core/PatientState.h"
#include "document/BlockClass.h"
#include "document/DosePointClass.h"
#include "document/FieldClass.h"
#include "document/LostKeys.h"
#include "document/PatientClass.h"
#include "document/SetupClass.h"
#include "dosimetry/CalcMU.h"
#include "dosimetry/FieldWarnings.h"
#include "platform/NumberFormat.h"
#include "present/GapView.h"
#include "printing/CalcSheet.h"
#include "ui/blockeditor/BlockWndw.h"
#include "ui/commands/CommandRouter.h"
#include "ui/gap/GapWndw.h"
#include "ui/kit/BevelButton.h"
#include "ui/kit/Canvas.h"
#include "ui/kit/CheckBox.h"
#include "ui/kit/Label.h"
#include "ui/kit/PopupMenu.h"
#include "ui/kit/PushButton.h"
#include "ui/kit/TabPanel.h"

#include <QFile>
#include <QTabBar>
#include <QTest>

#include <vector>

namespace {

class LostValues : public PrintingAtWork
{
protected:
    // The field of the report: 6 MV of the sample linac on an SSD set-up at 100 cm, symmetric
    // jaws 12 x 15 cm, 200 cGy from the skin at 10 cm, typed in as a user does.
    void TypeSavedField()
    {
        ChooseRow(window->LinacMenu(), QStringLiteral("Sample Linac"));
        ChooseRow(window->PEnergyMenu(), QStringLiteral("6 MV"));
        Click(window->PSSDBtn());
        Type(window->PSSDField(), QStringLiteral("100"));
        Click(window->PSymBtn());
        Type(window->PX1(), QStringLiteral("12"));
        Type(window->PY2(), QStringLiteral("15"));
        TimerTick();
        Type(window->RxDose(), QStringLiteral("200"));
        Click(window->RxDepthBtn());
        Type(window->RxPhysDepth(), QStringLiteral("10"));
    }

    QString PathOf(const char *name) const { return folder.filePath(QLatin1String(name)); }
    void Command(const char *item)
    {
        CommandRouter::Instance().Dispatch(QLatin1String(item), window.get());
    }
    static QByteArray Bytes(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // Saves the new patient under `path` with the Save button, which asks for a name.
    void SaveNewPatient(const QString &path)
    {
        answers->fileAnswers = {path};
        Click(window->SaveButton());
        ASSERT_EQ(Patient().fileName, path);
        ASSERT_FALSE(gPatientFileDirty);
    }
    // The file at `path` without the lines of `keys` of the field at `position`.
    static void RemoveLines(const QString &path, const QStringList &keys, int position = 0)
    {
        QByteArray kept;
        int removed = 0;
        const QByteArray prefix = "Field" + QByteArray::number(position) + '.';
        for (const QByteArray &line : Bytes(path).split('\n')) {
            const QByteArray key = line.left(line.indexOf('\t'));
            if (keys.contains(QString::fromLatin1(key.mid(prefix.size()))) &&
                key.startsWith(prefix)) {
                ++removed;
                continue;
            }
            kept += line + '\n';
        }
        kept.chop(1);
        ASSERT_EQ(removed, keys.size());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(file.write(kept), kept.size());
    }
    // A new patient of two fields of the report, saved under `name`, opened again without the
    // lines of `removed` of the field at `position`; the gap calculator opened afresh on it,
    // field 1 on side 1 and field 2 on side 2.
    GapWndw *OpenTwoFieldsInTheGap(const char *name, const QStringList &removed, int position = 0)
    {
        delete GapWndw::Existing();
        gPatientFileDirty = false;
        window->DoFileNew();
        TypeSavedField();
        ClickListRow(window->FieldRxList(), 1, 1);
        TypeSavedField();
        ClickListRow(window->FieldRxList(), 0, 1);
        const QString path = PathOf(name);
        QFile::remove(path);
        SaveNewPatient(path);
        if (!removed.isEmpty())
            RemoveLines(path, removed, position);
        OpenFile(path);
        GapWndw *gap = GapWndw::Instance();
        gap->show();
        QApplication::processEvents();
        ChooseRow(gap->Field1Menu(), 1);
        ChooseRow(gap->Field2Menu(), 2);
        return gap;
    }
    void OpenFile(const QString &path)
    {
        answers->messages.clear();
        answers->fileAnswers = {path};
        Click(window->OpenButton());
        ASSERT_EQ(Patient().fileName, path);
    }
    // The first cause of the current field's result, which names the lost keys.
    QString FirstCause() const
    {
        const QStringList &warnings = window->CurrentResult().warnings;
        return warnings.isEmpty() ? QString() : warnings[0];
    }
    QString Sheet() const { return ValidateEverything(gSetup, window->CurrentResult()); }
    static QString Shown(double MU) { return FormatNumber(MU, QStringLiteral("###.0")); }

public:
    // The gestures of the cases' table.
    using MainWindowTest::answers;
    using MainWindowTest::TimerTick;
    VekWndw *Window() const { return window.get(); }
    // The block editor over the main window: a 3 cm circle drawn inside the jaws, then OK.
    void DrawCircleInEditor()
    {
        EXPECT_TRUE(RunBlockEditor(window.get(), [](BlockWndw &e) {
            Click(e.CircleBtn());
            Click(e.OKBtn());
        }));
    }
    // The block editor opened and closed with OK, nothing drawn, read or edited in it.
    void OKInEditor()
    {
        EXPECT_TRUE(RunBlockEditor(window.get(), [](BlockWndw &e) { Click(e.OKBtn()); }));
    }
    // The block editor opened on a field whose first dose point lost a value, closed with OK:
    // the point's row in the editor's menu says what its dose rests on.
    void OKInEditorSeeingLostPoint()
    {
        EXPECT_TRUE(RunBlockEditor(window.get(), [](BlockWndw &e) {
            const QString row = e.DPPopupMenu()->itemText(0);
            EXPECT_TRUE(row.startsWith(QStringLiteral("Point #1 (missing from the patient file: "
                                                      "dosePoint0.")))
                << row.toStdString();
            Click(e.OKBtn());
        }));
    }
    // A dose point added in the block editor at (3, 2) cm, 5 cm deep.
    void AddPointInEditor()
    {
        EXPECT_TRUE(RunBlockEditor(window.get(), [](BlockWndw &e) {
            Click(e.DPAddBtn());
            Type(e.DPX(), QStringLiteral("3"));
            Type(e.DPY(), QStringLiteral("2"));
            Type(e.DPCalcDepth(), QStringLiteral("5"));
            Type(e.DPPhysDepth(), QStringLiteral("5"));
            Click(e.OKBtn());
        }));
    }
    // One value of the first dose point typed again in the block editor, then OK.
    void TypeIntoPointInEditor(TextField *(BlockWndw::*control)() const, const char *text)
    {
        EXPECT_TRUE(RunBlockEditor(window.get(), [control, text](BlockWndw &e) {
            Type((e.*control)(), QLatin1String(text));
            Click(e.OKBtn());
        }));
    }
    // Asymmetric jaws, X1 3 and X2 9 cm (Y as the report's field).
    void TypeAsymmetricJaws()
    {
        Click(window->PAsymBtn());
        Type(window->PX1(), QStringLiteral("3"));
        TimerTick();
        Type(window->PX2(), QStringLiteral("9"));
        TimerTick();
    }
    // The tab of the modality page, clicked.
    void ClickTab(int32_t modality)
    {
        QTabBar *tabs = window->ModalityTabPanel()->Tabs();
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(modality).center());
    }
    // 9 MeV of the sample linac, cone 10 x 10, the cutout "3 cm circle", SSD 105 cm, 200 cGy
    // at Dmax.
    void TypeElectronField()
    {
        ChooseRow(window->LinacMenu(), QStringLiteral("Sample Linac"));
        ClickTab(FieldClass::kModalityElectron);
        ChooseRow(window->EEnergyMenu(), QStringLiteral("9 MeV"));
        ChooseRow(window->EConeMenu(), QStringLiteral("10x10"));
        ChooseRow(window->ECutoutMenu(), QStringLiteral("3 cm circle"));
        Type(window->PSSDField(), QStringLiteral("105"));
        Type(window->RxDose(), QStringLiteral("200"));
        Click(window->RxDmaxBtn());
    }
    // The planning system's MU compared, its depth question answered "No": C=P off, the
    // calculation depth 8 cm and the physical depth 10 cm typed apart.
    void TypeTPSDepths()
    {
        answers->questionAnswers = {1};
        Click(window->TPSEnableBtn());
        Type(window->RxPhysDepth(), QStringLiteral("10"));
        Type(window->RxCalcDepth(), QStringLiteral("8"));
    }
    // True when Save asked about lost values (its default then wrote nothing); false when it
    // saved without asking.
    bool SaveAsks()
    {
        answers->questions.clear();
        answers->questionAnswers.clear();
        Click(window->SaveButton());
        for (const auto &question : answers->questions)
            if (question.text.endsWith(
                    QStringLiteral(" with values its patient file did not give?")))
                return true;
        return false;
    }
};

// One gesture of the user and the keys the field still names after it (none: valid).
struct Step
{
    void (*gesture)(LostValues &, VekWndw &);
    QStringList stillNamed;
};

struct Case
{
    const char *what;
    void (*setUp)(LostValues &, VekWndw &); // after the field of the report, before the save
    QStringList removed;                    // keys of the first field taken out of the file
    std::vector<Step> steps;                // what sets them again
};

void Nothing(LostValues &, VekWndw &) {}

// Every gesture below sets a value to what was saved; where the field shows the lost value as
// the saved one (a radio button already on, the page already shown), choosing it sets it too.
const Case kCases[] = {
    {"both depths, set by typing the physical depth (C=P holds)",
     Nothing,
     {"calcDepth", "physDepth"},
     {{[](LostValues &, VekWndw &w) { Type(w.RxPhysDepth(), QStringLiteral("10")); }, {}}}},
    {"the physical depth alone, C=P bringing the calculation depth with it",
     Nothing,
     {"physDepth"},
     {{[](LostValues &, VekWndw &w) { Type(w.RxPhysDepth(), QStringLiteral("10")); }, {}}}},
    {"the prescription mode of a field at depth, shown as it was: its button clicked",
     Nothing,
     {"RxMode"},
     {{[](LostValues &, VekWndw &w) { Click(w.RxDepthBtn()); }, {}}}},
    {"the prescription mode of a field at Dmax, read as 'from skin'",
     [](LostValues &, VekWndw &w) { Click(w.RxDmaxBtn()); },
     {"RxMode"},
     {{[](LostValues &, VekWndw &w) { Click(w.RxDmaxBtn()); }, {}}}},
    {"the bolus, typed again",
     [](LostValues &, VekWndw &w) { Type(w.PBolus(), QStringLiteral("1")); },
     {"bolus"},
     {{[](LostValues &, VekWndw &w) { Type(w.PBolus(), QStringLiteral("1")); }, {}}}},
    {"no bolus, the 0 shown typed",
     Nothing,
     {"bolus"},
     {{[](LostValues &, VekWndw &w) { Type(w.PBolus(), QStringLiteral("0")); }, {}}}},
    // A lost set-up reads isocentric, whose rules replace the SSD by 100 - 10 = 90 cm: the SSD
    // is then lost too, until it is typed again.
    {"the SSD set-up, read as isocentric",
     Nothing,
     {"setupMode"},
     {{[](LostValues &, VekWndw &w) { Click(w.PSSDBtn()); }, {"SSD"}},
      {[](LostValues &, VekWndw &w) { Type(w.PSSDField(), QStringLiteral("100")); }, {}}}},
    {"the isocentric set-up, shown as it was: its button clicked",
     [](LostValues &, VekWndw &w) { Click(w.PSADBtn()); },
     {"setupMode"},
     {{[](LostValues &, VekWndw &w) { Click(w.PSADBtn()); }, {}}}},
    {"the SSD of an SSD set-up (0 cm also names the SSD)",
     Nothing,
     {"SSD"},
     {{[](LostValues &, VekWndw &w) { Type(w.PSSDField(), QStringLiteral("100")); }, {}}}},
    {"a block's outline and its enable, drawn again in the block editor",
     [](LostValues &t, VekWndw &) { t.DrawCircleInEditor(); },
     {"block.enable", "block.x"},
     {{[](LostValues &t, VekWndw &) { t.DrawCircleInEditor(); }, {}}}},
    {"a block's enable alone, ticked again in the block panel",
     [](LostValues &t, VekWndw &) { t.DrawCircleInEditor(); },
     {"block.enable"},
     {{[](LostValues &, VekWndw &w) { Click(w.PEqFieldBtn()); }, {}}}},
    {"the wedge (\"0\" also names the missing wedge), chosen again",
     Nothing,
     {"wedgeName"},
     {{[](LostValues &, VekWndw &w) { ChooseRow(w.PWedgeMenu(), QStringLiteral("none")); }, {}}}},
    {"the prescribed dose, typed again",
     Nothing,
     {"RxDose"},
     {{[](LostValues &, VekWndw &w) { Type(w.RxDose(), QStringLiteral("200")); }, {}}}},
    {"the user factor, typed again",
     Nothing,
     {"userFactor"},
     {{[](LostValues &, VekWndw &w) { Type(w.PUserFactorField(), QStringLiteral("1")); }, {}}}},
    {"one jaw of the symmetric pair, the width typed again",
     Nothing,
     {"X1"},
     {{[](LostValues &t, VekWndw &w) {
           Type(w.PX1(), QStringLiteral("12"));
           t.TimerTick();
       },
       {}}}},
    {"the patient's orientation, shown as it was: its row chosen again in the open list",
     Nothing,
     {"patientOrientation"},
     {{[](LostValues &, VekWndw &w) {
           ClickMenuRow(w.POrientationMenu(), QStringLiteral("Head first supine"));
       },
       {}}}},
    {"the modality, shown as it was: the page's tab clicked",
     Nothing,
     {"modality"},
     {{[](LostValues &, VekWndw &w) {
           QTabBar *tabs = w.ModalityTabPanel()->Tabs();
           QTest::mouseClick(tabs, Qt::LeftButton, {},
                             tabs->tabRect(FieldClass::kModalityPhoton).center());
       },
       {}}}},
};

// Each case: the field saved valid, the file's lines of its keys taken out, the patient opened
// with the Open button. The field's MU is then red, in the result box and the field list, with
// a first cause naming each key, which the sheet prints; after the gestures that set each value
// again it is valid and is the MU saved.
TEST_F(LostValues, AFieldThatLostKeysIsInvalidNamingThemUntilEachIsSetAgain)
{
    for (const Case &c : kCases) {
        SCOPED_TRACE(c.what);
        // A new patient, as File > New gives it (the last case's is left unsaved).
        gPatientFileDirty = false;
        window->DoFileNew();
        TypeSavedField();
        c.setUp(*this, *window);
        ASSERT_TRUE(window->ResultShownValid()) << FirstCause().toStdString();
        const double saved = Field().MU;
        const QString path = PathOf("Lost.vek");
        QFile::remove(path);
        SaveNewPatient(path);
        RemoveLines(path, c.removed);

        OpenFile(path);
        ASSERT_EQ(answers->messages.size(), 1u); // the reader's caution
        EXPECT_FALSE(window->ResultShownValid());
        EXPECT_FALSE(window->ListRowShownValid(0));
        const QString cause = FirstCause();
        EXPECT_TRUE(cause.startsWith(QStringLiteral("Missing from the patient file: ")))
            << cause.toStdString();
        for (const QString &key : c.removed)
            EXPECT_TRUE(cause.contains(key)) << cause.toStdString();
        EXPECT_TRUE(Sheet().contains(cause)) << Sheet().toStdString();

        for (const Step &step : c.steps) {
            step.gesture(*this, *window);
            EXPECT_EQ(Field().lostKeys.Keys(), step.stillNamed);
        }
        EXPECT_TRUE(window->ResultShownValid()) << FirstCause().toStdString();
        EXPECT_TRUE(window->ListRowShownValid(0));
        EXPECT_DOUBLE_EQ(Field().MU, saved);
        EXPECT_FALSE(Sheet().contains(QStringLiteral("Missing from the patient file")));
    }
}

// The numbers of the report. 6 MV, 12 x 15 cm: equivalent square 13.3 cm (the sample table's
// row 15, column 12). Sc*Sp(13.3) = 1.0170 + 1.3/3 x (1.0369 - 1.0170) = 1.025623; calibration
// 1.000 cGy/MU at SSD 100 = the calibration SSD.
//   PDD(10 cm, 13.3) = 67.39 + 1.3/3 x (68.36 - 67.39) = 67.8103 %: 200 / (1.025623 x 0.678103)
//   = 287.57 MU, saved.
//   Both depths lost read 0: PDD(0, 13.3) = 20.59 + 1.3/3 x (22.24 - 20.59) = 21.305 %: 200 /
//   (1.025623 x 0.21305) = 915.3 MU, shown red now, and the sheet prints why.
TEST_F(LostValues, TheReportsFieldWithoutItsDepthsIsRedOnScreenAndOnTheSheet)
{
    TypeSavedField();
    EXPECT_EQ(Shown(Field().MU), QStringLiteral("287.6"));
    const QString path = PathOf("Depths.vek");
    SaveNewPatient(path);
    RemoveLines(path, {QStringLiteral("calcDepth"), QStringLiteral("physDepth")});
    OpenFile(path);

    EXPECT_EQ(Shown(window->CurrentResult().MU), QStringLiteral("915.3"));
    EXPECT_FALSE(window->ResultShownValid());
    EXPECT_EQ(FirstCause(),
              QStringLiteral("Missing from the patient file: calcDepth, physDepth. Each was read "
                             "as 0 (a text as \"0\", a switch as off); set each again, or clear "
                             "the field."));
    EXPECT_EQ(window->ResultCauseLine(), FirstCause());
    Click(window->PrintButton());
    const QString text = PdfText(pdf);
    EXPECT_TRUE(text.contains(QStringLiteral("INVALID - see WARNINGS"))) << text.toStdString();
    EXPECT_TRUE(
        text.contains(QStringLiteral("Missing from the patient file: calcDepth, physDepth")))
        << text.toStdString();
}

// Clearing the field settles every value the file did not give, a value set by no control
// among them: the cleared field is a new field and its MU is valid.
TEST_F(LostValues, ClearingTheFieldSettlesEveryLostValue)
{
    TypeSavedField();
    const QString path = PathOf("Clear.vek");
    SaveNewPatient(path);
    RemoveLines(path, {QStringLiteral("calcDepth"), QStringLiteral("fsDistance")});
    OpenFile(path);
    ASSERT_FALSE(window->ResultShownValid());
    Command("EditClearfield");
    EXPECT_TRUE(Field().lostKeys.IsEmpty());
    EXPECT_TRUE(window->ResultShownValid()) << FirstCause().toStdString();
    EXPECT_TRUE(window->ListRowShownValid(0));
}

// Save, Save As and the Save of the unsaved-changes question each ask first, naming the field
// and its keys; the default answer writes nothing and stops the command (a New asked for stays
// undone). "Save Anyway" writes the patient as it is.
TEST_F(LostValues, SavingAPatientThatHoldsLostValuesAsksFirstAndByDefaultWritesNothing)
{
    TypeSavedField();
    Type(window->fieldName(), QStringLiteral("AP"));
    const QString path = PathOf("Ask.vek");
    SaveNewPatient(path);
    RemoveLines(path, {QStringLiteral("calcDepth"), QStringLiteral("physDepth")});
    const QByteArray lost = Bytes(path);
    OpenFile(path);
    const QString question =
        Patient().name + QStringLiteral(" with values its patient file did not give?");

    answers->questions.clear();
    Click(window->SaveButton());
    ASSERT_EQ(answers->questions.size(), 1u);
    EXPECT_EQ(answers->questions[0].text, QStringLiteral("Save ") + question);
    EXPECT_TRUE(answers->questions[0].explanation.endsWith(
        QStringLiteral("\nField #1 (AP): calcDepth, physDepth")))
        << answers->questions[0].explanation.toStdString();
    EXPECT_EQ(answers->questions[0].buttons,
              (QStringList{QStringLiteral("Don't Save"), QStringLiteral("Save Anyway")}));
    EXPECT_EQ(answers->questions[0].defaultButton, 0);
    EXPECT_EQ(Bytes(path), lost);

    answers->questions.clear();
    answers->fileDialogs.clear();
    const QString other = PathOf("Other.vek");
    answers->fileAnswers = {other};
    Command("FileSaveAs");
    ASSERT_EQ(answers->questions.size(), 1u);
    EXPECT_TRUE(answers->fileDialogs.empty());
    EXPECT_FALSE(QFile::exists(other));
    answers->fileAnswers.clear();

    // A change, then New: "Save changes?" answered by its default, Save, then the question
    // above by its default: nothing is written and the patient stays.
    Type(window->PGantryField(), QStringLiteral("0"));
    ASSERT_TRUE(gPatientFileDirty);
    answers->questions.clear();
    window->DoFileNew();
    ASSERT_EQ(answers->questions.size(), 2u);
    EXPECT_TRUE(answers->questions[0].text.startsWith(QStringLiteral("Save changes to ")));
    EXPECT_EQ(answers->questions[1].text, QStringLiteral("Save ") + question);
    EXPECT_EQ(Bytes(path), lost);
    EXPECT_EQ(Patient().fileName, path);
    EXPECT_TRUE(gPatientFileDirty);

    answers->questions.clear();
    answers->questionAnswers = {1}; // Save Anyway
    Click(window->SaveButton());
    EXPECT_EQ(answers->questions.size(), 1u);
    EXPECT_NE(Bytes(path), lost);
    EXPECT_FALSE(gPatientFileDirty);
}

// A whole saved file opens without a word, its field valid with the MU it was saved with; a
// field's values the user set after opening a file that lost them are saved, and that file then
// opens the same way.
TEST_F(LostValues, AWholeSavedFileOpensValidAndSilent)
{
    TypeSavedField();
    const double saved = Field().MU;
    const QString path = PathOf("Whole.vek");
    SaveNewPatient(path);
    OpenFile(path);
    EXPECT_TRUE(answers->messages.empty());
    EXPECT_TRUE(Field().lostKeys.IsEmpty());
    EXPECT_TRUE(window->ResultShownValid());
    EXPECT_DOUBLE_EQ(Field().MU, saved);

    RemoveLines(path, {QStringLiteral("physDepth"), QStringLiteral("calcDepth")});
    OpenFile(path);
    Type(window->RxPhysDepth(), QStringLiteral("10"));
    answers->questions.clear();
    Click(window->SaveButton());
    EXPECT_TRUE(answers->questions.empty());
    OpenFile(path);
    EXPECT_TRUE(answers->messages.empty());
    EXPECT_TRUE(window->ResultShownValid());
    EXPECT_DOUBLE_EQ(Field().MU, saved);
}

// What the user sees of the field after a gesture.
struct Seen
{
    QStringList lost;       // the values the field still holds that its file did not give
    bool valid = false;     // the MU in the result box and the field list
    bool savedMU = false;   // a valid MU is the MU saved
    bool pointValid = true; // the first dose point's line on the sheet (a field with a point)
    bool saveAsks = false;  // Save asks before writing
};

struct ReadStep
{
    const char *gesture;
    void (*act)(LostValues &, VekWndw &);
    Seen seen;
};

struct ReadCase
{
    const char *what;
    void (*setUp)(LostValues &, VekWndw &); // the saved field, typed
    QStringList removed;                    // keys of the first field taken out of the file
    Seen opened;                            // as the file opens
    std::vector<ReadStep> steps;
};

// A field that is invalid for lost values shows them as its first cause.
const Seen kLost = {{}, false, false, true, true};

Seen Lost(QStringList keys)
{
    Seen seen = kLost;
    seen.lost = std::move(keys);
    return seen;
}
Seen ValidAsSaved(QStringList keys = {})
{
    return {std::move(keys), true, true, true, false};
}

const ReadCase kReadCases[] = {
    // Without its points there is nothing to read the count from: it stays lost.
    {"a block outline lost: OK in the block editor with nothing drawn settles nothing",
     [](LostValues &t, VekWndw &) { t.DrawCircleInEditor(); },
     {"block.numPoints", "block.x", "block.y"},
     Lost({"block.numPoints"}),
     {{"OK, nothing drawn", [](LostValues &t, VekWndw &) { t.OKInEditor(); },
       Lost({"block.numPoints"})},
      {"the circle drawn again", [](LostValues &t, VekWndw &) { t.DrawCircleInEditor(); },
       ValidAsSaved()}}},
    {"a block's points lost: OK with nothing drawn keeps naming them",
     [](LostValues &t, VekWndw &) { t.DrawCircleInEditor(); },
     {"block.x"},
     Lost({"block.x"}),
     {{"OK, nothing drawn", [](LostValues &t, VekWndw &) { t.OKInEditor(); }, Lost({"block.x"})},
      {"the circle drawn again", [](LostValues &t, VekWndw &) { t.DrawCircleInEditor(); },
       ValidAsSaved()}}},
    {"a dose point's depth lost: the point's dose is invalid, the MU is not",
     [](LostValues &t, VekWndw &) { t.AddPointInEditor(); },
     {"dosePoint0.depth"},
     {{"dosePoint0.depth"}, true, true, false, true},
     {{"OK, nothing typed",
       [](LostValues &t, VekWndw &) { t.OKInEditorSeeingLostPoint(); },
       {{"dosePoint0.depth"}, true, true, false, true}},
      {"the depth typed again",
       [](LostValues &t, VekWndw &) { t.TypeIntoPointInEditor(&BlockWndw::DPCalcDepth, "5"); },
       ValidAsSaved()}}},
    {"a dose point's x lost",
     [](LostValues &t, VekWndw &) { t.AddPointInEditor(); },
     {"dosePoint0.x"},
     {{"dosePoint0.x"}, true, true, false, true},
     {{"OK, nothing typed",
       [](LostValues &t, VekWndw &) { t.OKInEditorSeeingLostPoint(); },
       {{"dosePoint0.x"}, true, true, false, true}},
      {"x typed again",
       [](LostValues &t, VekWndw &) { t.TypeIntoPointInEditor(&BlockWndw::DPX, "3"); },
       ValidAsSaved()}}},
    {"the physical depth lost: C=P copies it into the calculation depth, lost with it",
     [](LostValues &t, VekWndw &) { t.TypeTPSDepths(); },
     {"physDepth"},
     Lost({"physDepth"}),
     {{"C=P on", [](LostValues &, VekWndw &w) { Click(w.RxDepthSyncBtn()); },
       Lost({"physDepth", "calcDepth"})},
      {"C=P off", [](LostValues &, VekWndw &w) { Click(w.RxDepthSyncBtn()); },
       Lost({"physDepth", "calcDepth"})},
      {"the physical depth typed",
       [](LostValues &, VekWndw &w) { Type(w.RxPhysDepth(), QStringLiteral("10")); },
       Lost({"calcDepth"})},
      {"the calculation depth typed",
       [](LostValues &, VekWndw &w) { Type(w.RxCalcDepth(), QStringLiteral("8")); },
       ValidAsSaved()}}},
    {"the physical depth lost: the planning system's depth question answered Yes copies it",
     [](LostValues &t, VekWndw &) { t.TypeTPSDepths(); },
     {"physDepth"},
     Lost({"physDepth"}),
     {{"TPS off, then on answered Yes",
       [](LostValues &t, VekWndw &w) {
           Click(w.TPSEnableBtn());
           t.answers->questionAnswers = {0};
           Click(w.TPSEnableBtn());
       },
       Lost({"physDepth", "calcDepth"})},
      {"the physical depth typed, C=P bringing the calculation depth",
       [](LostValues &, VekWndw &w) { Type(w.RxPhysDepth(), QStringLiteral("10")); },
       {{}, true, false, true, false}}}},
    {"the modality of an electron field lost: the Electron tab sets it and nothing else",
     [](LostValues &t, VekWndw &) { t.TypeElectronField(); },
     {"modality"},
     Lost({"modality"}),
     {{"the Electron tab",
       [](LostValues &t, VekWndw &) { t.ClickTab(FieldClass::kModalityElectron); },
       ValidAsSaved()}}},
    {"nothing lost: the tab of the page shown, clicked, changes nothing",
     [](LostValues &t, VekWndw &) { t.TypeElectronField(); },
     {},
     ValidAsSaved(),
     {{"the Electron tab",
       [](LostValues &t, VekWndw &) { t.ClickTab(FieldClass::kModalityElectron); },
       ValidAsSaved()}}},
    {"the SSD lost: the Electron tab and back set no SSD",
     [](LostValues &, VekWndw &w) { Type(w.PSSDField(), QStringLiteral("110")); },
     {"SSD"},
     Lost({"SSD"}),
     {{"the Electron tab",
       [](LostValues &t, VekWndw &) { t.ClickTab(FieldClass::kModalityElectron); }, Lost({"SSD"})},
      {"the Photon tab", [](LostValues &t, VekWndw &) { t.ClickTab(FieldClass::kModalityPhoton); },
       Lost({"SSD"})},
      {"the SSD typed",
       [](LostValues &, VekWndw &w) { Type(w.PSSDField(), QStringLiteral("110")); },
       ValidAsSaved()}}},
    {"the cone lost: choosing it keeps the cutout the file gave",
     [](LostValues &t, VekWndw &) { t.TypeElectronField(); },
     {"coneName"},
     // Without a cone the jaws are no longer locked to one: that is lost with it.
     Lost({"coneName", "lockFieldSize"}),
     {{"the cone chosen",
       [](LostValues &, VekWndw &w) { ClickMenuRow(w.EConeMenu(), QStringLiteral("10x10")); },
       ValidAsSaved()}}},
    {"the electron energy lost: choosing it keeps the cutout the file gave",
     [](LostValues &t, VekWndw &) { t.TypeElectronField(); },
     {"beamName1"},
     Lost({"beamName1"}),
     {{"the energy chosen",
       [](LostValues &, VekWndw &w) { ClickMenuRow(w.EEnergyMenu(), QStringLiteral("9 MeV")); },
       ValidAsSaved()}}},
    {"one jaw lost: a unit with symmetric jaws makes its pair lost, not the other pair",
     [](LostValues &, VekWndw &w) { Click(w.PAsymBtn()); },
     {"X2"},
     Lost({"X2"}),
     {{"the cobalt unit",
       [](LostValues &, VekWndw &w) {
           ClickMenuRow(w.LinacMenu(), QStringLiteral("Sample Cobalt"));
       },
       Lost({"X2", "X1"})},
      {"the linac again",
       [](LostValues &, VekWndw &w) {
           ClickMenuRow(w.LinacMenu(), QStringLiteral("Sample Linac"));
       },
       Lost({"X2", "X1"})},
      {"the width typed",
       [](LostValues &t, VekWndw &w) {
           Type(w.PX1(), QStringLiteral("12"));
           t.TimerTick();
       },
       ValidAsSaved()}}},
    {"the unit lost: a cause like any other",
     Nothing,
     {"machineName"},
     Lost({"machineName"}),
     {{"the unit chosen",
       [](LostValues &, VekWndw &w) {
           ClickMenuRow(w.LinacMenu(), QStringLiteral("Sample Linac"));
       },
       ValidAsSaved()}}},
    {"the photon energy lost: a cause like any other",
     Nothing,
     {"beamName0"},
     Lost({"beamName0"}),
     {{"the energy chosen",
       [](LostValues &, VekWndw &w) { ClickMenuRow(w.PEnergyMenu(), QStringLiteral("6 MV")); },
       ValidAsSaved()}}},
    // The cone is read by the electron road only: the photon field is valid, and Save writes
    // without asking; turned electron, the field is stopped by it.
    {"the cone of a photon field lost",
     Nothing,
     {"coneName"},
     ValidAsSaved({"coneName"}),
     {{"the Electron tab",
       [](LostValues &t, VekWndw &) { t.ClickTab(FieldClass::kModalityElectron); },
       Lost({"coneName"})}}},
    {"the cutout of a photon field lost",
     Nothing,
     {"cutoutName"},
     ValidAsSaved({"cutoutName"}),
     {}},
    {"the dynamic wedge's angle of a photon field without one lost",
     Nothing,
     {"EDWAngle"},
     ValidAsSaved({"EDWAngle"}),
     {}},
    // What the file holds gives what a lost line summarised: nothing is lost.
    {"the count of a block's points lost: read from the points the file holds",
     [](LostValues &t, VekWndw &) { t.DrawCircleInEditor(); },
     {"block.numPoints"},
     ValidAsSaved(),
     {}},
    {"the count of dose points lost: read from the point the file holds",
     [](LostValues &t, VekWndw &) { t.AddPointInEditor(); },
     {"numDosePoints"},
     ValidAsSaved(),
     {}},
    {"the jaws mode lost: read from the asymmetric jaws the file gave",
     [](LostValues &t, VekWndw &) { t.TypeAsymmetricJaws(); },
     {"jawsMode"},
     ValidAsSaved(),
     {}},
    {"the jaws mode lost with a jaw: nothing to read it from",
     [](LostValues &t, VekWndw &) { t.TypeAsymmetricJaws(); },
     {"jawsMode", "X1"},
     Lost({"X1", "jawsMode"}),
     {}},
    // Nothing reads a dose point's effective-field mode: its dose takes the field's.
    {"a dose point's effective-field mode lost: it stops nothing",
     [](LostValues &t, VekWndw &) { t.AddPointInEditor(); },
     {"dosePoint0.effFieldMode"},
     ValidAsSaved(),
     {}},
};

// Each case: the field saved valid, the file's lines of its keys taken out, the patient opened
// with the Open button; then the gestures. After each, the test reads what the user sees: the
// values still lost, the result box and the field list (red with the lost values as the first
// cause, which the sheet prints; or valid with the MU saved), the first dose point's line on the
// sheet, and whether Save asks before writing.
TEST_F(LostValues, ALostValueStopsWhatReadsItUntilTheUserSetsIt)
{
    for (const ReadCase &c : kReadCases) {
        SCOPED_TRACE(c.what);
        gPatientFileDirty = false;
        window->DoFileNew();
        TypeSavedField();
        c.setUp(*this, *window);
        ASSERT_TRUE(window->ResultShownValid()) << FirstCause().toStdString();
        const double saved = Field().MU;
        const bool hasPoint = Field().numDosePoints > 0;
        // A case that says its point is shown invalid has a point to show.
        bool pointSpokenOf = !c.opened.pointValid;
        for (const ReadStep &step : c.steps)
            pointSpokenOf = pointSpokenOf || !step.seen.pointValid;
        ASSERT_TRUE(hasPoint || !pointSpokenOf) << "the saved field has no dose point";
        const double savedDose = hasPoint ? Field().dosePoint[0]->dose : 0.0;
        const QString path = PathOf("Read.vek");
        QFile::remove(path);
        SaveNewPatient(path);
        RemoveLines(path, c.removed);
        OpenFile(path);

        auto check = [&](const char *when, const Seen &seen) {
            SCOPED_TRACE(when);
            EXPECT_EQ(Field().lostKeys.Keys(), seen.lost);
            EXPECT_EQ(window->ResultShownValid(), seen.valid) << FirstCause().toStdString();
            EXPECT_EQ(window->ListRowShownValid(0), seen.valid);
            if (!seen.valid) {
                const QString cause = window->ResultCauseLine();
                EXPECT_TRUE(cause.startsWith(QStringLiteral("Missing from the patient file: ")))
                    << cause.toStdString();
                for (const QString &key : seen.lost) {
                    EXPECT_TRUE(FirstCause().contains(key)) << FirstCause().toStdString();
                }
                EXPECT_TRUE(Sheet().contains(FirstCause())) << Sheet().toStdString();
            } else if (seen.savedMU) {
                EXPECT_DOUBLE_EQ(window->CurrentResult().MU, saved);
                EXPECT_FALSE(Sheet().contains(QStringLiteral("Missing from the patient file")));
            }
            if (hasPoint) {
                ASSERT_GT(Field().numDosePoints, 0);
                const DosePointClass &point = *Field().dosePoint[0];
                const QString line = DosePointLineText(0, Field(), point);
                EXPECT_EQ(
                    line.contains(QStringLiteral(" INVALID: Missing from the patient file: ")),
                    !seen.pointValid)
                    << line.toStdString();
                if (seen.pointValid) {
                    EXPECT_DOUBLE_EQ(point.dose, savedDose);
                }
            }
            EXPECT_EQ(SaveAsks(), seen.saveAsks);
        };
        check("as opened", c.opened);
        for (const ReadStep &step : c.steps) {
            step.act(*this, *window);
            check(step.gesture, step.seen);
        }
    }
}

// Two 6 MV fields of the report abutted in the gap calculator: a value of either field that the
// gap reads and its file did not give makes the result line red, and the calculator names it;
// set again, the line is black and says nothing more.
TEST_F(LostValues, TheGapIsInvalidWhileAValueItReadsOfEitherFieldIsLost)
{
    struct GapCase
    {
        const char *what;
        int position; // the field whose line is taken out
        QStringList removed;
        void (*set)(LostValues &, VekWndw &);
    };
    const GapCase cases[] = {
        {"field 1's Y2",
         0,
         {"Y2"},
         [](LostValues &t, VekWndw &w) {
             Type(w.PY2(), QStringLiteral("15"));
             t.TimerTick();
         }},
        {"field 1's physical depth, where the junction lies",
         0,
         {"physDepth"},
         [](LostValues &, VekWndw &w) { Type(w.RxPhysDepth(), QStringLiteral("10")); }},
        {"field 2's unit",
         1,
         {"machineName"},
         [](LostValues &, VekWndw &w) {
             ClickListRow(w.FieldRxList(), 1, 1);
             ClickMenuRow(w.LinacMenu(), QStringLiteral("Sample Linac"));
         }},
    };
    for (const GapCase &c : cases) {
        SCOPED_TRACE(c.what);
        GapWndw *gap = OpenTwoFieldsInTheGap("Gap.vek", c.removed, c.position);
        auto red = [gap] {
            return gap->GapField()->palette().color(QPalette::WindowText) == QColor(gRedC);
        };
        EXPECT_TRUE(red()) << GapResultLine(*gap).toStdString();
        const QString said = GapLostValuesText(*gap);
        EXPECT_TRUE(said.startsWith(QStringLiteral("The gap is invalid: missing from the patient "
                                                   "file: field #%1: ")
                                        .arg(c.position + 1)))
            << said.toStdString();
        for (const QString &key : c.removed)
            EXPECT_TRUE(said.contains(key)) << said.toStdString();

        c.set(*this, *window);
        gap->show();
        QApplication::processEvents();
        EXPECT_FALSE(red()) << GapLostValuesText(*gap).toStdString();
        EXPECT_EQ(GapLostValuesText(*gap), QString());
        // Both fields alike: L = 7.5 cm at SSD 100, junction 10 cm: 7.5 x 10 / 100 = 0.75 cm a
        // side.
        EXPECT_EQ(GapResultLine(*gap), QStringLiteral("Gap = .75(S1) + .75(S2) = 1.50 cm"));
    }
    delete GapWndw::Existing();
}

// The keys of a field's lost values in the order of their names, for lists built in another
// order than the field's.
QStringList Sorted(QStringList keys)
{
    keys.sort();
    return keys;
}

// A patient saved with a value still lost: Save leaves its line out of the file, whether a
// result reads it or not, so the next Open finds it lost again, with the reader's caution; the
// question before the save stays for the values a result reads ("Save Anyway" answered here).
// Before, the writer wrote each as the absent value it held: the heel of a field without a
// wedge as 0 (heel X1), which a wedge chosen after the next Open then took as given.
TEST_F(LostValues, SaveLeavesEachStillLostValueOutSoTheNextOpenFindsItLostAgain)
{
    struct SaveCase
    {
        const char *what;
        void (*setUp)(LostValues &, VekWndw &);
        QStringList removed;
        bool asks; // a result reads a removed value: Save asks before writing
    };
    const SaveCase cases[] = {
        {"the heel of a field without a wedge (heel X2 given)",
         [](LostValues &, VekWndw &w) {
             ChooseRow(w.PWedgeMenu(), QStringLiteral("W30"));
             ClickMenuRow(w.PWedgeOrientationMenu(), QStringLiteral("Heel X2"));
             ChooseRow(w.PWedgeMenu(), QStringLiteral("none"));
         },
         {"wedgeOrientation"},
         false},
        {"the dynamic wedge's angle of a field without one", Nothing, {"EDWAngle"}, false},
        {"the cone of a photon field", Nothing, {"coneName"}, false},
        {"both depths", Nothing, {"calcDepth", "physDepth"}, true},
        {"a dose point's place",
         [](LostValues &t, VekWndw &) { t.AddPointInEditor(); },
         {"dosePoint0.x"},
         true},
        {"a block's points",
         [](LostValues &t, VekWndw &) { t.DrawCircleInEditor(); },
         {"block.x"},
         true},
        // The field opened as a new field: none of its lines is written.
        {"the field's whole section", Nothing, {"index"}, true},
    };
    for (const SaveCase &c : cases) {
        SCOPED_TRACE(c.what);
        gPatientFileDirty = false;
        window->DoFileNew();
        TypeSavedField();
        c.setUp(*this, *window);
        const QString path = PathOf("Kept.vek");
        QFile::remove(path);
        SaveNewPatient(path);
        RemoveLines(path, c.removed);
        OpenFile(path);
        ASSERT_EQ(Sorted(Field().lostKeys.Keys()), Sorted(c.removed));

        // Any change, then Save.
        Type(window->PGantryField(), QStringLiteral("0"));
        answers->questions.clear();
        answers->questionAnswers = {1}; // Save Anyway, where it asks
        Click(window->SaveButton());
        EXPECT_EQ(!answers->questions.empty(), c.asks);
        EXPECT_FALSE(gPatientFileDirty);
        const QByteArray written = Bytes(path);
        for (const QString &key : c.removed) {
            EXPECT_FALSE(written.contains("\nField0." + key.toLatin1() + '\t'))
                << key.toStdString();
        }
        if (c.removed.contains(QStringLiteral("index"))) {
            EXPECT_FALSE(written.contains("\nField0.")) << "a line of the field lost whole";
        }

        OpenFile(path);
        EXPECT_EQ(answers->messages.size(), 1u); // the reader's caution, as at the first Open
        EXPECT_EQ(Sorted(Field().lostKeys.Keys()), Sorted(c.removed));
    }
    // The heel lost again is read by the wedge chosen now: the MU is red and names it.
    gPatientFileDirty = false;
    window->DoFileNew();
    TypeSavedField();
    cases[0].setUp(*this, *window);
    const QString path = PathOf("Heel.vek");
    SaveNewPatient(path);
    RemoveLines(path, {QStringLiteral("wedgeOrientation")});
    OpenFile(path);
    Type(window->PGantryField(), QStringLiteral("0"));
    Click(window->SaveButton());
    OpenFile(path);
    ASSERT_TRUE(window->ResultShownValid()) << FirstCause().toStdString();
    ChooseRow(window->PWedgeMenu(), QStringLiteral("W30"));
    EXPECT_FALSE(window->ResultShownValid());
    EXPECT_TRUE(FirstCause().contains(QStringLiteral("wedgeOrientation")))
        << FirstCause().toStdString();
}

// A jaws mode the file lost is read from the jaws it gave: asymmetric 3 / 9 opens on Asym with
// each jaw in its box (before: Sym with the width "12.0", and a click on Sym moved the jaws to
// 6 / 6); a symmetric pair opens on Sym.
TEST_F(LostValues, AJawsModeTheFileLostIsReadFromTheJawsItGave)
{
    TypeAsymmetricJaws();
    const QString path = PathOf("Mode.vek");
    SaveNewPatient(path);
    RemoveLines(path, {QStringLiteral("jawsMode")});
    OpenFile(path);
    EXPECT_TRUE(Field().lostKeys.IsEmpty());
    EXPECT_EQ(Field().jawsMode, FieldClass::kJawsAsymmetric);
    EXPECT_TRUE(window->PAsymBtn()->isChecked());
    EXPECT_EQ(window->PX1()->text(), QStringLiteral("3.0"));
    EXPECT_EQ(window->PX2()->text(), QStringLiteral("9.0"));

    gPatientFileDirty = false;
    window->DoFileNew();
    TypeSavedField();
    const QString symmetric = PathOf("Symmetric.vek");
    SaveNewPatient(symmetric);
    RemoveLines(symmetric, {QStringLiteral("jawsMode")});
    OpenFile(symmetric);
    EXPECT_TRUE(Field().lostKeys.IsEmpty());
    EXPECT_TRUE(window->PSymBtn()->isChecked());
    EXPECT_EQ(window->PX1()->text(), QStringLiteral("12.0"));
}

// A count of dose points the file lost is read from the points it holds: the point at (3, 2),
// 5 cm deep, is read, and a point added after it is saved beside it (before: the count read
// 0, the point was dropped, and the added point was saved over it without a question).
TEST_F(LostValues, ACountOfDosePointsTheFileLostIsReadFromThePointsItHolds)
{
    AddPointInEditor();
    const QString path = PathOf("Points.vek");
    SaveNewPatient(path);
    RemoveLines(path, {QStringLiteral("numDosePoints")});
    OpenFile(path);
    ASSERT_EQ(Field().numDosePoints, 1);
    EXPECT_TRUE(Field().lostKeys.IsEmpty());
    EXPECT_DOUBLE_EQ(Field().dosePoint[0]->x, 3.0);
    EXPECT_DOUBLE_EQ(Field().dosePoint[0]->y, 2.0);

    EXPECT_TRUE(RunBlockEditor(window.get(), [](BlockWndw &e) {
        Click(e.DPAddBtn());
        Type(e.DPX(), QStringLiteral("-4"));
        Click(e.OKBtn());
    }));
    EXPECT_FALSE(SaveAsks());
    OpenFile(path);
    EXPECT_TRUE(answers->messages.empty());
    ASSERT_EQ(Field().numDosePoints, 2);
    EXPECT_DOUBLE_EQ(Field().dosePoint[0]->x, 3.0);
    EXPECT_DOUBLE_EQ(Field().dosePoint[1]->x, -4.0);
}

// The block editor opened on the current field: `script` runs inside it, then OK.
void InEditor(LostValues &t, void (*script)(BlockWndw &))
{
    EXPECT_TRUE(RunBlockEditor(t.Window(), [script](BlockWndw &e) {
        script(e);
        Click(e.OKBtn());
    }));
}

// A gesture that writes a field value from values the field holds.
struct DerivedCase
{
    const char *what;
    void (*setUp)(LostValues &, VekWndw &); // after the field of the report, before the save
    QStringList removed;                    // the lost input
    void (*gesture)(LostValues &, VekWndw &);
    QStringList lostAfter; // what the gesture leaves lost: its input and what it made from it
};

// The keys of the whole outline, which a new shape sets.
const QStringList kOutline{"block.numPoints", "block.x",       "block.y",
                           "block.enable",    "block.mode",    "block.blockType",
                           "block.fileName",  "block.fileRev", "block.numLeaves"};

const DerivedCase kDerivedCases[] = {
    // The main window's panels and buttons.
    {"Sym over a lost X1 (asymmetric 3 / 9): both X jaws are made from it",
     [](LostValues &t, VekWndw &) { t.TypeAsymmetricJaws(); },
     {"X1"},
     [](LostValues &, VekWndw &w) { Click(w.PSymBtn()); },
     {"X1", "X2"}},
    {"Sym over a lost Y1: the Y pair is made from it, the X pair is not",
     [](LostValues &t, VekWndw &) { t.TypeAsymmetricJaws(); },
     {"Y1"},
     [](LostValues &, VekWndw &w) { Click(w.PSymBtn()); },
     {"Y1", "Y2"}},
    {"C=P over a lost physical depth",
     [](LostValues &t, VekWndw &) { t.TypeTPSDepths(); },
     {"physDepth"},
     [](LostValues &, VekWndw &w) { Click(w.RxDepthSyncBtn()); },
     {"physDepth", "calcDepth"}},
    {"the planning system's depth question answered Yes over a lost physical depth",
     [](LostValues &t, VekWndw &) { t.TypeTPSDepths(); },
     {"physDepth"},
     [](LostValues &t, VekWndw &w) {
         Click(w.TPSEnableBtn());
         t.answers->questionAnswers = {0};
         Click(w.TPSEnableBtn());
     },
     {"physDepth", "calcDepth"}},
    {"the standard angles over a lost unit, whose beam gives them",
     Nothing,
     {"machineName"},
     [](LostValues &, VekWndw &w) { Click(w.PAnglesInitBtn()); },
     {"machineName", "gantryAngle", "collimatorAngle", "tableAngle"}},
    // The block editor's commands.
    {"Mirror H on the empty canvas of a lost outline",
     [](LostValues &t, VekWndw &) { t.DrawCircleInEditor(); },
     {"block.numPoints", "block.x", "block.y"},
     [](LostValues &t, VekWndw &) { InEditor(t, [](BlockWndw &e) { Click(e.MirrorHBtn()); }); },
     {"block.numPoints", "block.x"}},
    {"Mirror H over a lost X2, the centre line it mirrors about",
     [](LostValues &t, VekWndw &) { t.DrawCircleInEditor(); },
     {"X2"},
     [](LostValues &t, VekWndw &) { InEditor(t, [](BlockWndw &e) { Click(e.MirrorHBtn()); }); },
     {"X2", "block.x"}},
    {"Mirror V over the lost y of the outline",
     [](LostValues &t, VekWndw &) { t.DrawCircleInEditor(); },
     {"block.y"},
     [](LostValues &t, VekWndw &) { InEditor(t, [](BlockWndw &e) { Click(e.MirrorVBtn()); }); },
     {"block.y"}},
    {"Rotate over the lost x of the outline",
     [](LostValues &t, VekWndw &) { t.DrawCircleInEditor(); },
     {"block.x"},
     [](LostValues &t, VekWndw &) { InEditor(t, [](BlockWndw &e) { Click(e.RotateBtn()); }); },
     {"block.x", "block.y"}},
    {"a half-beam block on a lost Y2",
     Nothing,
     {"Y2"},
     [](LostValues &t, VekWndw &) { InEditor(t, [](BlockWndw &e) { Click(e.HBBX1Btn()); }); },
     QStringList{"Y2"} + kOutline},
    {"the circle of a lost size",
     [](LostValues &t, VekWndw &) { t.DrawCircleInEditor(); },
     {"block.ovalX"},
     [](LostValues &t, VekWndw &) { InEditor(t, [](BlockWndw &e) { Click(e.CircleBtn()); }); },
     QStringList{"block.ovalX"} + kOutline},
    {"a standard shape on a lost X1",
     Nothing,
     {"X1"},
     [](LostValues &t, VekWndw &) {
         InEditor(t, [](BlockWndw &e) { ClickAt(e.StdBlock3(), e.StdBlock3()->rect().center()); });
     },
     QStringList{"X1"} + kOutline},
    {"Undo of a rectangle drawn over a lost outline brings the lost outline back",
     [](LostValues &t, VekWndw &) { t.DrawCircleInEditor(); },
     {"block.x"},
     [](LostValues &t, VekWndw &) {
         InEditor(t, [](BlockWndw &e) {
             Click(e.RectBtn());
             Click(e.UndoBtn());
         });
     },
     {"block.x"}},
    {"a vertex added to the lost x of the outline",
     [](LostValues &t, VekWndw &) { t.DrawCircleInEditor(); },
     {"block.x"},
     [](LostValues &t, VekWndw &) {
         InEditor(t, [](BlockWndw &e) {
             Click(e.AddBtn());
             ClickAt(e.BlockCanvas(), e.BlockCanvas()->rect().center() + QPoint(60, 60));
             Click(e.AddBtn());
         });
     },
     {"block.x", "block.numPoints", "block.y"}},
};

// Every gesture that writes a field value from values the field holds, done once on the whole
// file (the control: nothing lost, the MU valid) and once on the file that lost its input:
// what it made from the lost value is lost with it, and the MU stays red naming each (before,
// Sym over a lost X1 left X2 = 4.5 cm as given, and Mirror on an empty canvas settled the
// outline: a valid 287.58 MU where the file gave a circle of 331.27).
TEST_F(LostValues, AValueMadeFromALostValueIsLostWithIt)
{
    for (const DerivedCase &c : kDerivedCases) {
        SCOPED_TRACE(c.what);
        for (const bool lost : {false, true}) {
            SCOPED_TRACE(lost ? "from the file that lost the input" : "from the whole file");
            gPatientFileDirty = false;
            window->DoFileNew();
            TypeSavedField();
            c.setUp(*this, *window);
            ASSERT_TRUE(window->ResultShownValid()) << FirstCause().toStdString();
            const QString path = PathOf("Derived.vek");
            QFile::remove(path);
            SaveNewPatient(path);
            if (lost)
                RemoveLines(path, c.removed);
            OpenFile(path);

            c.gesture(*this, *window);
            if (!lost) {
                EXPECT_TRUE(Field().lostKeys.IsEmpty()) << Field().lostKeys.Text().toStdString();
                EXPECT_TRUE(window->ResultShownValid()) << FirstCause().toStdString();
                EXPECT_TRUE(window->ListRowShownValid(0));
                continue;
            }
            EXPECT_EQ(Sorted(Field().lostKeys.Keys()), Sorted(c.lostAfter));
            EXPECT_FALSE(window->ResultShownValid());
            EXPECT_FALSE(window->ListRowShownValid(0));
            for (const QString &key : c.lostAfter) {
                EXPECT_TRUE(FirstCause().contains(key)) << FirstCause().toStdString();
            }
        }
    }
}

// The gap window's field menu set to "none" after a field was loaded: its numbers stay in the
// boxes, but no field stands behind them, so the gap shows no figure, in red, and says why
// (before: once the menu was at "none", the numbers read from field 1, whose Y2 was lost, gave
// a gap in black).
// Each number typed again is the user's; with all typed the figure is back. The same on the
// whole file.
TEST_F(LostValues, TheGapWithAFieldMenuAtNoneShowsNoFigure)
{
    for (const bool lost : {false, true}) {
        SCOPED_TRACE(lost ? "field 1 lost its Y2" : "the whole file");
        GapWndw *gap = OpenTwoFieldsInTheGap("GapNone.vek", lost ? QStringList{QStringLiteral("Y2")}
                                                                 : QStringList());
        auto red = [gap] {
            return gap->GapField()->palette().color(QPalette::WindowText) == QColor(gRedC);
        };
        EXPECT_EQ(red(), lost);

        ChooseRow(gap->Field1Menu(), 0);
        EXPECT_EQ(gap->GapField()->text(), QStringLiteral("Gap: no field chosen"));
        EXPECT_TRUE(red());
        EXPECT_EQ(GapNoFieldText(*gap),
                  QStringLiteral("No gap is shown: a field menu is at \"none\" and these values "
                                 "are still those of the field chosen before: S1 SSD, S1 "
                                 "distance, junction depth. Choose a field, or type each value."));
        EXPECT_EQ(GapLostValuesText(*gap), QString());

        Type(gap->SSD1Field(), QStringLiteral("100"));
        Type(gap->L1Field(), QStringLiteral("7.5"));
        EXPECT_EQ(gap->GapField()->text(), QStringLiteral("Gap: no field chosen"));
        Type(gap->dField(), QStringLiteral("10"));
        EXPECT_FALSE(red());
        // L = 7.5 cm at SSD 100, junction 10 cm: 7.5 x 10 / 100 = 0.75 cm a side.
        EXPECT_EQ(gap->GapField()->text(), QStringLiteral("Gap = .75(S1) + .75(S2) = 1.50 cm"));
    }
    delete GapWndw::Existing();
}

} // namespace
