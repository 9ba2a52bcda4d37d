#include "app/App.h"
#include "core/DatabaseState.h"
#include "core/EditFlags.h"
#include "core/SettingsState.h"
#include "core/TreatmentUnitsState.h"
#include "platform/BigEndianStream.h"
#include "settings/PreferenceFile.h"
#include "support/Gestures.h"
#include "ui/commands/CommandRouter.h"
#include "ui/commands/MenuBars.h"
#include "ui/kit/BevelButton.h"
#include "ui/kit/Canvas.h"
#include "ui/kit/CheckBox.h"
#include "ui/kit/Label.h"
#include "ui/kit/TextArea.h"
#include "ui/patient/PatientWndw.h"
#include "ui/prefs/PrefNumberFields.h"
#include "ui/prefs/PrefsTestSupport.h"

#include <QClipboard>
#include <QHeaderView>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>

namespace {

// Runs `steps` while the window is shown modally, as the Preferences command shows it, and has
// the keyboard; when the steps leave it shown, it is hidden afterwards so the test can go on.
// Steps that never ran fail the test.
void WhileShown(PrefWndw1 &window, const std::function<void()> &steps)
{
    bool ran = false;
    QTimer::singleShot(0, &window, [&window, &ran, steps]() {
        QApplication::setActiveWindow(&window);
        steps();
        ran = true;
        if (window.isVisible())
            window.hide();
    });
    window.ShowModal();
    EXPECT_TRUE(ran) << "the window was not shown modally";
}

// The preference record the file holds, read without the program's loader.
std::optional<PrefsClass> FileRecord(const QByteArray &bytes)
{
    if (bytes.isEmpty())
        return std::nullopt;
    PrefsClass record;
    record.Init();
    BigEndianReader stream(bytes);
    if (!record.Read(stream))
        return std::nullopt;
    return record;
}

QStringList ShownTexts(const ScriptedAnswerer &answers)
{
    QStringList texts;
    for (const MessageRequest &m : answers.messages)
        texts << m.text + QLatin1Char('|') + m.explanation;
    return texts;
}

// ---- The acceptance: the Preferences command with real widgets ----

TEST_F(PrefsWindowTest, FileCommandAppliesOkAndCancelRestores)
{
    PrefWndw1 &w = Open();
    w.hide();
    AppServices services;
    services.showPreferences = [&w]() { w.ShowModal(); };
    int applied = 0;
    services.applyPreferencesToMainWindow = [&applied]() { ++applied; };
    CommandRouter::Instance().Clear();
    App app(services);

    QTimer::singleShot(0, &w, [&w]() {
        Retype(w.gantryAngle(), QStringLiteral("90"));
        w.OKBtn()->click();
    });
    app._FilePrefs_Action();
    EXPECT_EQ(gPrefs->gantryAngle, 90);
    EXPECT_EQ(applied, 1);
    EXPECT_FALSE(gPrefsDirty);
    EXPECT_FALSE(w.isVisible());

    bool typed = false;
    QTimer::singleShot(0, &w, [&w, &typed]() {
        Retype(w.RxDose(), QStringLiteral("200"));
        Leave(w, w.RxDose());
        EXPECT_EQ(gPrefs->RxDose, 200.0); // stored when the field is left
        typed = true;
        w.CancelBtn()->click();
    });
    app._FilePrefs_Action();
    ASSERT_TRUE(typed) << "the command did not show the window modally";
    EXPECT_EQ(gPrefs->gantryAngle, 90);
    EXPECT_EQ(gPrefs->RxDose, 180.0);
    EXPECT_EQ(w.RxDose()->text(), QStringLiteral("180.0"));
    EXPECT_EQ(applied, 1);
    EXPECT_FALSE(gPrefsDirty);
    CommandRouter::Instance().Clear();
}

// While the Preferences are open nothing else changes the preferences they copied: the
// Preferences command from another window's menu does not take Cancel's snapshot anew, and the
// patient window's transfer-log box is not reached (the window is modal to the whole program).
// Cancel then puts back the preferences as they were when the window opened.
TEST_F(PrefsWindowTest, WhileOpenNothingElseChangesThePreferences)
{
    PrefWndw1 &w = Open();
    w.hide();
    AppServices services;
    services.showPreferences = [&w]() { w.ShowModal(); };
    CommandRouter::Instance().Clear();
    App app(services);
    PatientWndw *patient = PatientWndw::Instance();
    patient->show();
    QApplication::processEvents();
    const int32_t gantry = gPrefs->gantryAngle;
    const bool transferLog = gPrefs->showFTPStatus;
    ASSERT_NE(gantry, 90);

    bool tried = false;
    QTimer::singleShot(0, &w, [&w, &tried, patient, transferLog]() {
        tried = true;
        EXPECT_EQ(QApplication::activeModalWidget(), &w);
        QApplication::setActiveWindow(&w);
        Retype(w.gantryAngle(), QStringLiteral("90"));
        Leave(w, w.gantryAngle());
        EXPECT_EQ(gPrefs->gantryAngle, 90);
        // The depth-dose and help windows' bar.
        MenuBar0().Item(QStringLiteral("FilePrefs"))->trigger();
        gestures::ClickThroughWindow(patient->showFTPStatus());
        EXPECT_EQ(gPrefs->showFTPStatus, transferLog);
        EXPECT_EQ(patient->showFTPStatus()->isChecked(), transferLog);
        w.CancelBtn()->click();
    });
    app._FilePrefs_Action();
    ASSERT_TRUE(tried) << "the command did not show the window modally";
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(gPrefs->gantryAngle, gantry);
    EXPECT_EQ(gPrefs->showFTPStatus, transferLog);
    delete PatientWndw::Existing();
    CommandRouter::Instance().Clear();
}

// Without a routine that applies the preferences, the flag stays for the main window's
// activation to consume.
TEST_F(PrefsWindowTest, WithoutAnApplyRoutineTheFlagWaitsForTheMainWindow)
{
    PrefWndw1 &w = Open();
    w.hide();
    AppServices services;
    services.showPreferences = [&w]() { w.ShowModal(); };
    CommandRouter::Instance().Clear();
    App app(services);
    QTimer::singleShot(0, &w, [&w]() { w.OKBtn()->click(); });
    app._FilePrefs_Action();
    EXPECT_TRUE(gPrefsDirty);
    CommandRouter::Instance().Clear();

    const AppServices real = DefaultAppServices();
    EXPECT_TRUE(real.showPreferences);
    EXPECT_TRUE(real.closePreferences);
}

// ---- The commands, as sequences ----

enum class Step { Show, Gantry90, Gantry45, OK, Cancel, Save, Init, Reload, ClearDirty };

TEST_F(PrefsWindowTest, CommandSequencesGiveTheDecidedResults)
{
    struct Case
    {
        const char *what;
        int startGantry;
        int fileGantry; // -1: no preference file
        std::vector<Step> steps;
        int gantry;      // gPrefs afterwards
        bool dirty;      // gPrefsDirty afterwards
        bool shown;      // the window after the last step
        int savedGantry; // the file's afterwards, -1 none
        int messages;    // messages shown
    };
    using S = Step;
    const Case cases[] = {
        {"OK applies the edit", 180, -1, {S::Show, S::Gantry90, S::OK}, 90, true, false, -1, 0},
        {"Cancel undoes the edit",
         180,
         -1,
         {S::Show, S::Gantry90, S::Cancel},
         180,
         false,
         false,
         -1,
         0},
        {"Cancel goes back to the last showing, not the first",
         180,
         -1,
         {S::Show, S::Gantry90, S::OK, S::ClearDirty, S::Show, S::Gantry45, S::Cancel},
         90,
         false,
         false,
         -1,
         0},
        {"Save writes the file and is not undone by Cancel",
         180,
         -1,
         {S::Show, S::Gantry45, S::Save, S::Cancel},
         45,
         true,
         false,
         45,
         1},
        {"Init resets, the window stays",
         10,
         -1,
         {S::Show, S::Gantry90, S::Init},
         180,
         false,
         true,
         -1,
         0},
        {"Init then Cancel restores",
         10,
         -1,
         {S::Show, S::Init, S::Cancel},
         10,
         false,
         false,
         -1,
         0},
        {"Reload reads the file",
         10,
         30,
         {S::Show, S::Gantry90, S::Reload},
         30,
         false,
         true,
         30,
         0},
        {"Reload without a file says so and changes nothing",
         10,
         -1,
         {S::Show, S::Gantry90, S::Reload},
         90,
         false,
         true,
         -1,
         1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(PrefsPath());
        gPrefs->Init();
        if (c.fileGantry >= 0) {
            gPrefs->gantryAngle = c.fileGantry;
            ASSERT_TRUE(SavePreferences(false));
        }
        gPrefs->gantryAngle = c.startGantry;
        gPrefsDirty = false;
        answers->messages.clear();
        PrefWndw1 &w = Open();
        w.hide();

        bool shown = false;
        size_t i = 0;
        while (i < c.steps.size()) {
            if (c.steps[i] == S::ClearDirty) {
                gPrefsDirty = false;
                ++i;
                continue;
            }
            ASSERT_EQ(c.steps[i], S::Show);
            size_t end = i + 1;
            while (end < c.steps.size() && c.steps[end] != S::Show && c.steps[end] != S::ClearDirty)
                ++end;
            const std::vector<Step> segment(c.steps.begin() + long(i) + 1,
                                            c.steps.begin() + long(end));
            WhileShown(w, [&w, &segment, &shown]() {
                for (Step step : segment) {
                    switch (step) {
                    case S::Gantry90:
                        Retype(w.gantryAngle(), QStringLiteral("90"));
                        break;
                    case S::Gantry45:
                        Retype(w.gantryAngle(), QStringLiteral("45"));
                        break;
                    case S::OK:
                        QTest::mouseClick(w.OKBtn(), Qt::LeftButton); // as the user clicks it
                        break;
                    case S::Cancel:
                        QTest::mouseClick(w.CancelBtn(), Qt::LeftButton); // as the user clicks it
                        break;
                    case S::Save:
                        QTest::mouseClick(w.SavePrefsBtn(),
                                          Qt::LeftButton); // as the user clicks it
                        break;
                    case S::Init:
                        QTest::mouseClick(w.InitPrefsBtn(),
                                          Qt::LeftButton); // as the user clicks it
                        break;
                    case S::Reload:
                        QTest::mouseClick(w.ReloadPrefsBtn(),
                                          Qt::LeftButton); // as the user clicks it
                        break;
                    default:
                        break;
                    }
                }
                shown = w.isVisible();
            });
            i = end;
        }
        EXPECT_EQ(gPrefs->gantryAngle, c.gantry);
        EXPECT_EQ(gPrefsDirty, c.dirty);
        EXPECT_EQ(shown, c.shown);
        const std::optional<PrefsClass> file = FileRecord(FileBytes());
        EXPECT_EQ(file ? file->gantryAngle : -1, c.savedGantry);
        EXPECT_EQ(int(answers->messages.size()), c.messages)
            << ShownTexts(*answers).join('\n').toStdString();
        // The field shows what gPrefs holds once a command has refilled it or OK kept it.
        EXPECT_EQ(w.gantryAngle()->text(), QString::number(c.gantry));
        window.reset();
    }
}

// ---- Fills write nothing ----

TEST_F(PrefsWindowTest, StrayClicksAndFillsWriteNothing)
{
    gPrefs->RxDose = 180.25;
    gPrefs->leftMargin = 0.25;
    gPrefs->proximity = 1.555;
    gPrefs->isodoseValues[2] = 0.8125;
    gPrefs->defaultUnit = QStringLiteral("Gone");
    gPrefs->clinicName = QStringLiteral("  spaced  ");
    const PrefsClass original = *gPrefs;
    PrefWndw1 &w = Open();
    w.hide();

    const auto strays = [&w]() {
        for (QWidget *field : std::initializer_list<QWidget *>{
                 w.RxDose(), w.LeftMargin(), w.Proximity(), w.Isodose2(), w.clinicName(),
                 w.gantryAngle(), w.beamDataFolder(), w.login()}) {
            StrayClick(field);
            KeyClick(field, Qt::Key_Left);
            KeyClick(field, Qt::Key_Tab);
        }
    };
    // OK without edits keeps every value as stored, those the panes round included.
    WhileShown(w, [&]() {
        strays();
        w.OKBtn()->click();
    });
    EXPECT_EQ(*gPrefs, original);
    EXPECT_EQ(w.RxDose()->text(), QStringLiteral("180.3"));

    // Init fills every control with the defaults and writes none of them back.
    WhileShown(w, [&]() {
        strays();
        w.InitPrefsBtn()->click();
        PrefsClass defaults;
        defaults.Init();
        EXPECT_EQ(*gPrefs, defaults);
        strays();
        w.CancelBtn()->click();
    });
    EXPECT_EQ(*gPrefs, original);
}

// Check boxes store the state the user gave them, by mouse or by keyboard.
TEST_F(PrefsWindowTest, CheckBoxesStoreTheirStateByKeyboardToo)
{
    PrefWndw1 &w = Open();
    struct Case
    {
        const char *what;
        CheckBox *box;
        bool (*read)();
        bool expected;
    } const cases[] = {
        {"update check", w.UpdatesCheckbox(), [] { return gPrefs->checkForUpdates; }, true},
        {"auto delete", w.autoDeleteCheckbox(), [] { return gPrefs->autoDelete; }, true},
        {"alt names", w.machineShowAltNames(), [] { return gPrefs->showAltNames; }, true},
        {"isodose level 3", w.IsodoseEnable3(), [] { return bool(gPrefs->isodoseEnable[3]); },
         false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ShowPageOf(w, c.box);
        c.box->setFocus();
        KeyClick(c.box, Qt::Key_Space);
        EXPECT_EQ(c.read(), c.expected);
        EXPECT_EQ(c.box->isChecked(), c.expected);
        c.box->click();
        EXPECT_EQ(c.read(), !c.expected);
        EXPECT_EQ(c.box->isChecked(), !c.expected);
    }
    // Only its own level: the others stay on.
    EXPECT_TRUE(gPrefs->isodoseEnable[2] && gPrefs->isodoseEnable[4]);
}

// ---- Numbers checked where typed ----

TEST_F(PrefsWindowTest, NumbersAreCheckedWhenEditingEndsAndKeptAsTyped)
{
    PrefWndw1 &w = Open();
    struct Case
    {
        const char *field;
        const char *text;        // pasted over the field's text in one edit
        const char *storedAfter; // the stored value, as the field shows it
        const char *shownAfter;  // the field once editing ended
        int messages;            // refusals said
    } const cases[] = {
        {"gantryAngle", "400", "180", "400", 1},
        {"gantryAngle", "99999999999", "180", "99999999999", 1},
        {"gantryAngle", "90", "90", "90", 0},
        {"RxDose", "0", "180.0", "0", 1},
        {"RxDose", "200.5", "200.5", "200.5", 0},
        {"LeftMargin", "0", ".0", "0", 0},
        {"Proximity", "0", "1.50", "0", 1},
        {"Proximity", "0.004", "1.50", "0.004", 1},
        {"recentPatients", "2.5", "20", "2.5", 1},
        {"recentPatients", "12", "12", "12", 0},
        {"autoDeleteDays", "", "60", "", 1},
        {"autoDeleteDays", "30", "30", "30", 0},
        {"updatesTimeout", "0", "30", "0", 1},
        {"updatesTimeout", "2.5", "30", "2.5", 1},
        {"timeout", "0", "15", "0", 1},
        {"databaseTimeout", "", "15", "", 1},
        {"Isodose4", "0", ".600", "0", 1},
        {"Isodose4", ".45", ".450", ".45", 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.field) + " \"" + c.text + "\"");
        w.InitPrefsBtn()->click();
        auto *field = qobject_cast<TextField *>(w.FindControl(QLatin1String(c.field)));
        ASSERT_NE(field, nullptr);
        const PrefNumberField &entry = *FindPrefNumberField(QLatin1String(c.field));
        const QString before = ShownNumber(entry, *gPrefs);
        ShowPageOf(w, field);
        answers->beeps = 0;
        answers->messages.clear();
        PasteOver(field, QLatin1String(c.text));
        EXPECT_EQ(field->text(), QLatin1String(c.text));
        EXPECT_EQ(ShownNumber(entry, *gPrefs), before);
        Leave(w, field);
        EXPECT_EQ(field->text(), QLatin1String(c.shownAfter));
        EXPECT_EQ(int(answers->messages.size()), c.messages);
        EXPECT_EQ(answers->beeps, 0);
        EXPECT_EQ(ShownNumber(entry, *gPrefs), QLatin1String(c.storedAfter));
    }

    // Typed key by key, no number on the way is stored: "4" and "40" lie in the range, the
    // "400" typed does not, and leaving the field refuses it and keeps 180.
    w.InitPrefsBtn()->click();
    ShowPageOf(w, w.gantryAngle());
    answers->messages.clear();
    Retype(w.gantryAngle(), QStringLiteral("400"));
    EXPECT_EQ(gPrefs->gantryAngle, 180);
    Leave(w, w.gantryAngle());
    EXPECT_EQ(w.gantryAngle()->text(), QStringLiteral("400"));
    EXPECT_EQ(gPrefs->gantryAngle, 180);
    EXPECT_EQ(answers->messages.size(), 1u);

    // A key the filter drops never reaches a numeric field.
    Retype(w.gantryAngle(), QStringLiteral("1"));
    KeyClick(w.gantryAngle(), Qt::Key_Minus, Qt::NoModifier, QStringLiteral("-"));
    KeyClick(w.gantryAngle(), Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    EXPECT_EQ(w.gantryAngle()->text(), QStringLiteral("1"));
}

// OK and Save end the typing in the focused field first: a refused number is said, and the
// window stays open on it with the preference unchanged.
TEST_F(PrefsWindowTest, OkRefusesANumberOutOfItsRangeAndStaysOpen)
{
    PrefWndw1 &w = Open();
    w.hide();
    answers->beeps = 0;
    bool shown = false;
    WhileShown(w, [&w, &shown]() {
        PasteOver(w.gantryAngle(), QStringLiteral("999"));
        KeyClick(w.gantryAngle(), Qt::Key_Return); // the default button
        shown = w.isVisible();
    });
    EXPECT_TRUE(shown);
    EXPECT_EQ(gPrefs->gantryAngle, 180);
    EXPECT_EQ(w.gantryAngle()->text(), QStringLiteral("999"));
    EXPECT_EQ(answers->messages.size(), 1u);
    EXPECT_EQ(answers->beeps, 0);
    EXPECT_FALSE(gPrefsDirty);
}

// How the user ends the typing in a number field.
enum class Leaving { Tab, ClickPaneList, ClickOk };

// Every number field × {below, inside, above its range}, typed key by key as a user types and
// ended by Tab, by a click on the pane list's first row (Startup) or by a click on OK. The typed
// number is stored whole when the field is left, never a number on the way to it; one outside
// the range is refused with a message naming the field and its range, the window stays open on
// the field, the field keeps the text typed and the preference its value. The ranges are the
// preference file's: angles 0 to 360 degrees and the Rx dose above 0 up to 9999 cGy, time-outs 1
// to 3600 s, auto-delete 1 to 36525 days, recent patients 1 to 999, margins 0 cm or more that
// leave the sheet its room on the paper, the Rx warning distance 0.005 cm or more (the file
// keeps hundredths) and isodose levels above 0; the database time-out, which the file does not
// keep, 1 s up to the Int32 limit. Where the range starts at 0 nothing below it can be typed:
// the minus key never reaches the field. The
// defaults: angles 180, 180, 0; Rx 180 cGy; updates 30 s; 60 days; 20 patients; margins 0.5 cm;
// Rx warning 1.5 cm; database 15 s; isodose levels .95, .9, .8, .7, .6, .5, .4, .3, .2, .1, .07,
// .05, .03; FTP 15 s.
TEST_F(PrefsWindowTest, TypedNumbersAreStoredWhenLeftAndRefusedOutsideTheirRange)
{
    struct Case
    {
        std::string field;
        QString typed;
        QString shown;       // the field's text afterwards: what of the keys reached it
        QString stored;      // the preference afterwards, as the field shows it
        QString message;     // the refusal; empty when the number is stored
        QString explanation; // the refusal's second line
    };
    std::vector<Case> cases = {
        // below (the minus dropped), inside, above, and a fraction the record would cut
        {"gantryAngle", "-5", "5", "5", "", ""},
        {"gantryAngle", "90", "90", "90", "", ""},
        {"gantryAngle", "365", "365", "180",
         "The startup gantry angle must be a whole number from 0 to 360 degrees.",
         "\"365\" is not stored: the startup gantry angle stays 180 degrees."},
        {"gantryAngle", "45.5", "45.5", "180",
         "The startup gantry angle must be a whole number from 0 to 360 degrees.",
         "\"45.5\" is not stored: the startup gantry angle stays 180 degrees."},
        {"collimatorAngle", "-1", "1", "1", "", ""},
        {"collimatorAngle", "270", "270", "270", "", ""},
        {"collimatorAngle", "400", "400", "180",
         "The startup collimator angle must be a whole number from 0 to 360 degrees.",
         "\"400\" is not stored: the startup collimator angle stays 180 degrees."},
        {"tableAngle", "-1", "1", "1", "", ""},
        {"tableAngle", "15", "15", "15", "", ""},
        {"tableAngle", "361", "361", "0",
         "The startup table angle must be a whole number from 0 to 360 degrees.",
         "\"361\" is not stored: the startup table angle stays 0 degrees."},
        {"RxDose", "0", "0", "180.0", "The startup Rx dose must be more than 0 up to 9999 cGy.",
         "\"0\" is not stored: the startup Rx dose stays 180.0 cGy."},
        {"RxDose", "200", "200", "200.0", "", ""},
        // "2000" on the way is in the range and is not stored either.
        {"RxDose", "20000", "20000", "180.0",
         "The startup Rx dose must be more than 0 up to 9999 cGy.",
         "\"20000\" is not stored: the startup Rx dose stays 180.0 cGy."},
        {"updatesTimeout", "0", "0", "30",
         "The update check's time-out must be a whole number from 1 to 3600 seconds.",
         "\"0\" is not stored: the update check's time-out stays 30 seconds."},
        {"updatesTimeout", "45", "45", "45", "", ""},
        {"updatesTimeout", "3601", "3601", "30",
         "The update check's time-out must be a whole number from 1 to 3600 seconds.",
         "\"3601\" is not stored: the update check's time-out stays 30 seconds."},
        {"autoDeleteDays", "0", "0", "60",
         "The age of patient files to delete must be a whole number from 1 to 36525 days.",
         "\"0\" is not stored: the age of patient files to delete stays 60 days."},
        {"autoDeleteDays", "", "", "60",
         "The age of patient files to delete must be a whole number from 1 to 36525 days.",
         "The field is empty: the age of patient files to delete stays 60 days."},
        {"autoDeleteDays", "90", "90", "90", "", ""},
        {"autoDeleteDays", "36526", "36526", "60",
         "The age of patient files to delete must be a whole number from 1 to 36525 days.",
         "\"36526\" is not stored: the age of patient files to delete stays 60 days."},
        {"recentPatients", "0", "0", "20",
         "The number of recent patients must be a whole number from 1 to 999.",
         "\"0\" is not stored: the number of recent patients stays 20."},
        {"recentPatients", "12", "12", "12", "", ""},
        {"recentPatients", "1000", "1000", "20",
         "The number of recent patients must be a whole number from 1 to 999.",
         "\"1000\" is not stored: the number of recent patients stays 20."},
        // Margins have no top of their own, but with the other margins (.5 cm) they must leave
        // the sheet its 7.34 cm on the paper in use (Letter, 21.59 x 27.94 cm).
        {"LeftMargin", "-1", "1", "1.0", "", ""},
        {"LeftMargin", "1.25", "1.25", "1.25", "", ""}, // shown "##.0#", to the hundredth
        {"LeftMargin", "1.5", "1.5", "1.5", "", ""},
        {"LeftMargin", "15", "15", ".5",
         "The left and right margins (15.0 cm and 0.5 cm) leave no room on the page (21.59 cm "
         "wide): the calculation sheet needs 7.34 cm between them.",
         "\"15\" is not stored: the left margin stays .5 cm."},
        {"LeftMargin", "20000", "20000", ".5",
         "The left and right margins (20000.0 cm and 0.5 cm) leave no room on the page (21.59 cm "
         "wide): the calculation sheet needs 7.34 cm between them.",
         "\"20000\" is not stored: the left margin stays .5 cm."},
        {"TopMargin", "-1", "1", "1.0", "", ""},
        {"TopMargin", "0", "0", ".0", "", ""},
        {"TopMargin", "300", "300", ".5",
         "The top and bottom margins (300.0 cm and 0.5 cm) leave no room on the page (27.94 cm "
         "high): the calculation sheet needs 7.34 cm between them.",
         "\"300\" is not stored: the top margin stays .5 cm."},
        {"RightMargin", "-2", "2", "2.0", "", ""},
        {"RightMargin", "0.75", "0.75", ".75", "", ""},
        {"RightMargin", "150", "150", ".5",
         "The left and right margins (0.5 cm and 150.0 cm) leave no room on the page (21.59 cm "
         "wide): the calculation sheet needs 7.34 cm between them.",
         "\"150\" is not stored: the right margin stays .5 cm."},
        {"BottomMargin", "-3", "3", "3.0", "", ""},
        {"BottomMargin", "1", "1", "1.0", "", ""},
        {"BottomMargin", "99.5", "99.5", ".5",
         "The top and bottom margins (0.5 cm and 99.5 cm) leave no room on the page (27.94 cm "
         "high): the calculation sheet needs 7.34 cm between them.",
         "\"99.5\" is not stored: the bottom margin stays .5 cm."},
        {"Proximity", "0.004", "0.004", "1.50", "The Rx warning distance must be 0.005 cm or more.",
         "\"0.004\" is not stored: the Rx warning distance stays 1.50 cm."},
        {"Proximity", "2.5", "2.5", "2.50", "", ""},
        {"Proximity", "100", "100", "100.00", "", ""},
        {"databaseTimeout", "0", "0", "15",
         "The database time-out must be a whole number from 1 to 2147483647 seconds.",
         "\"0\" is not stored: the database time-out stays 15 seconds."},
        {"databaseTimeout", "30", "30", "30", "", ""},
        {"databaseTimeout", "2147483648", "2147483648", "15",
         "The database time-out must be a whole number from 1 to 2147483647 seconds.",
         "\"2147483648\" is not stored: the database time-out stays 15 seconds."},
        {"timeout", "0", "0", "15",
         "The FTP time-out must be a whole number from 1 to 3600 seconds.",
         "\"0\" is not stored: the FTP time-out stays 15 seconds."},
        {"timeout", "40", "40", "40", "", ""},
        {"timeout", "3601", "3601", "15",
         "The FTP time-out must be a whole number from 1 to 3600 seconds.",
         "\"3601\" is not stored: the FTP time-out stays 15 seconds."},
    };
    // The isodose rows, level N in row N + 1: above 0 with no top, shown "####.000".
    const char *const levels[] = {".950", ".900", ".800", ".700", ".600", ".500", ".400",
                                  ".300", ".200", ".100", ".070", ".050", ".030"};
    for (int row = 0; row <= 12; ++row) {
        const std::string control = "Isodose" + std::to_string(row);
        const QString level = QString::number(row + 1);
        cases.push_back(
            {control, "0", "0", levels[row], "Isodose level " + level + " must be more than 0.",
             "\"0\" is not stored: isodose level " + level + " stays " + levels[row] + "."});
        cases.push_back({control, ".45", ".45", ".450", "", ""});
        cases.push_back({control, "2", "2", "2.000", "", ""});
    }

    PrefsClass defaults;
    defaults.Init();
    PrefWndw1 &w = Open();
    w.hide();
    for (const Leaving leaving : {Leaving::Tab, Leaving::ClickPaneList, Leaving::ClickOk}) {
        for (const Case &c : cases) {
            SCOPED_TRACE(c.field + " \"" + c.typed.toStdString() + "\" left by " +
                         std::to_string(int(leaving)));
            const QString control = QString::fromStdString(c.field);
            auto *field = qobject_cast<TextField *>(w.FindControl(control));
            ASSERT_NE(field, nullptr);
            const PrefNumberField &entry = *FindPrefNumberField(control);
            const bool refused = !c.message.isEmpty();
            QString whileTyped;
            bool shown = false;
            QWidget *focus = nullptr;
            int pane = -1;
            WhileShown(w, [&]() {
                w.InitPrefsBtn()->click();
                answers->messages.clear();
                answers->beeps = 0;
                gPrefsDirty = false;
                ShowPageOf(w, field);
                Retype(field, c.typed);
                whileTyped = ShownNumber(entry, *gPrefs);
                switch (leaving) {
                case Leaving::Tab:
                    KeyClick(field, Qt::Key_Tab);
                    break;
                case Leaving::ClickPaneList: {
                    ListBox *panes = w.ListBox1();
                    QTest::mouseClick(panes->viewport(), Qt::LeftButton, {},
                                      panes->visualRect(panes->model()->index(0, 0)).center());
                    break;
                }
                case Leaving::ClickOk:
                    QTest::mouseClick(w.OKBtn(), Qt::LeftButton);
                    break;
                }
                QApplication::processEvents();
                shown = w.isVisible();
                focus = QApplication::focusWidget();
                pane = w.PagePanel1()->Value();
            });
            // Nothing is stored while the keys are typed.
            EXPECT_EQ(whileTyped, ShownNumber(entry, defaults));
            EXPECT_EQ(field->text(), c.shown);
            EXPECT_EQ(ShownNumber(entry, *gPrefs), c.stored);
            EXPECT_EQ(answers->beeps, 0);
            if (refused) {
                EXPECT_EQ(answers->messages.size(), 1u)
                    << ShownTexts(*answers).join('\n').toStdString();
                if (!answers->messages.empty()) {
                    EXPECT_EQ(answers->messages[0].text, c.message);
                    EXPECT_EQ(answers->messages[0].explanation, c.explanation);
                    EXPECT_EQ(answers->messages[0].icon, MessageIcon::Caution);
                }
                // The window stays open on the field, on its own pane.
                EXPECT_TRUE(shown);
                EXPECT_EQ(focus, field);
                EXPECT_TRUE(w.PagePanel1()->Page(pane)->isAncestorOf(field));
                EXPECT_EQ(field->selectedText(), c.shown);
                EXPECT_FALSE(gPrefsDirty);
            } else {
                EXPECT_TRUE(answers->messages.empty())
                    << ShownTexts(*answers).join('\n').toStdString();
                EXPECT_EQ(shown, leaving != Leaving::ClickOk);
                EXPECT_EQ(gPrefsDirty, leaving == Leaving::ClickOk);
            }
        }
    }
}

// ---- Texts ----

TEST_F(PrefsWindowTest, TextsAreStoredAsTypedOrReadBackOnlyWhenChanged)
{
    PrefWndw1 &w = Open();
    // Names and folders are stored at each change, whole and unchecked.
    Retype(w.jawX1name(), QStringLiteral("A 1"));
    EXPECT_EQ(gPrefs->jawX1name, QStringLiteral("A 1"));
    Retype(w.wedgeY2name(), QString());
    EXPECT_EQ(gPrefs->wedgeY2name, QString());
    w.beamDataFolder()->setFocus();
    Type(w.beamDataFolder(), QStringLiteral("/data"));
    EXPECT_EQ(gPrefs->beamDataFolder, QStringLiteral("/data"));
    Retype(w.unusedName(), QStringLiteral("x"));
    EXPECT_EQ(gPrefs->unusedName, QStringLiteral("x"));

    // The inputs without a change handler wait for OK.
    Retype(w.clinicName(), QStringLiteral("North Clinic"));
    Retype(w.login(), QStringLiteral("planner"));
    Retype(w.databaseHost(), QStringLiteral("10.0.0.9"));
    EXPECT_EQ(gPrefs->clinicName, QString());
    w.OKBtn()->click();
    EXPECT_EQ(gPrefs->clinicName, QStringLiteral("North Clinic"));
    EXPECT_EQ(gPrefs->pinnacleLogin, QStringLiteral("planner"));
    EXPECT_EQ(gPrefs->databaseHost, QStringLiteral("10.0.0.9"));
    w.show();

    // A refill replaces typing not yet read back, and the read-back then keeps the record.
    Retype(w.billingCode(), QStringLiteral("99999"));
    gPrefs->billingCode = QStringLiteral("12345");
    w.InitPrefsBtn()->click();
    w.OKBtn()->click();
    w.show();
    EXPECT_EQ(gPrefs->billingCode, QStringLiteral("77300"));

    // A text longer than the file keeps is taken whole by the field and refused by OK, with a
    // message; one that fits is stored.
    const QString tooLong(256, QLatin1Char('c'));
    QApplication::clipboard()->setText(tooLong);
    w.clinicName()->setFocus();
    w.clinicName()->selectAll();
    KeyClick(w.clinicName(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(w.clinicName()->text(), tooLong);
    answers->messages.clear();
    w.OKBtn()->click();
    EXPECT_TRUE(w.isVisible());
    ASSERT_EQ(answers->messages.size(), 1u);
    EXPECT_EQ(answers->messages[0].text,
              QStringLiteral("The preferences were not stored: Clinic is too long."));
    QApplication::clipboard()->setText(tooLong.left(255));
    w.clinicName()->selectAll();
    KeyClick(w.clinicName(), Qt::Key_V, Qt::ControlModifier);
    w.OKBtn()->click();
    w.show();
    EXPECT_EQ(gPrefs->clinicName, tooLong.left(255));
    // A folder area takes no line break.
    QApplication::clipboard()->setText(QStringLiteral("/a\n/b"));
    w.patientFolder()->setFocus();
    KeyClick(w.patientFolder(), Qt::Key_V, Qt::ControlModifier);
    KeyClick(w.patientFolder(), Qt::Key_Return);
    EXPECT_EQ(w.patientFolder()->Text(), QString());
    EXPECT_EQ(gPrefs->patientFolder, QString());
}

TEST_F(PrefsWindowTest, BrowseStoresTheChosenFolderAndCancelKeepsTheOld)
{
    PrefWndw1 &w = Open();
    gPrefs->patientFolder = QStringLiteral("/old");
    w.InitPrefsBtn()->click(); // Init resets the folder to empty
    answers->fileAnswers.push_back(dir.path());
    w.patientBrowseBtn()->click();
    const QString chosen = QDir::toNativeSeparators(QFileInfo(dir.path()).absoluteFilePath());
    EXPECT_EQ(gPrefs->patientFolder, chosen);
    EXPECT_EQ(w.patientFolder()->Text(), chosen);
    w.patientBrowseBtn()->click(); // cancelled: no answer queued
    EXPECT_EQ(gPrefs->patientFolder, chosen);
    ASSERT_EQ(answers->fileDialogs.size(), 2u);
    EXPECT_TRUE(answers->fileDialogs[0].title.isEmpty());
}

// ---- Passwords ----

TEST_F(PrefsWindowTest, SaveHandsThePasswordToTheSecretStoreOnly)
{
    PrefWndw1 &w = Open();
    EXPECT_EQ(w.password()->echoMode(), QLineEdit::Password);
    EXPECT_EQ(w.databasePassword()->echoMode(), QLineEdit::Password);
    Retype(w.password(), QStringLiteral("Ftp-s3cret"));
    Retype(w.databasePassword(), QStringLiteral("Db-s3cret"));
    w.SavePrefsBtn()->click();

    EXPECT_EQ(gPrefs->pinnaclePassword, QStringLiteral("Ftp-s3cret"));
    EXPECT_EQ(gPrefs->databasePassword, QStringLiteral("Db-s3cret"));
    EXPECT_EQ(secrets->stored[kPinnaclePasswordSecret], QStringLiteral("Ftp-s3cret"));
    EXPECT_EQ(secrets->stored.count(QStringLiteral("databasePassword")), 0u);
    const QByteArray file = FileBytes();
    ASSERT_FALSE(file.isEmpty());
    EXPECT_FALSE(file.contains("Ftp-s3cret"));
    EXPECT_FALSE(file.contains("Db-s3cret"));
    ASSERT_EQ(answers->messages.size(), 1u);
    EXPECT_EQ(answers->messages[0].text, QStringLiteral("Preference settings have been saved in ") +
                                             QDir::toNativeSeparators(PrefsPath()));
    for (const QString &text : ShownTexts(*answers))
        EXPECT_FALSE(text.contains(QLatin1String("s3cret")));
    EXPECT_TRUE(gPrefsDirty);
    EXPECT_EQ(gSavePrefs->pinnaclePassword, QStringLiteral("Ftp-s3cret"));

    // Reload brings the password back from the secret store, not from the file.
    gPrefs->pinnaclePassword = QStringLiteral("other");
    w.ReloadPrefsBtn()->click();
    EXPECT_EQ(gPrefs->pinnaclePassword, QStringLiteral("Ftp-s3cret"));
}

// Without a keychain the typed password lasts until the program quits: the window says so
// once, when the typed password is taken, and never again in the same run.
TEST_F(PrefsWindowTest, PasswordNoKeychainKeepsIsSaidOnceWhereItIsTyped)
{
    secrets->keeps = false;
    PrefWndw1 &w = Open();
    Retype(w.password(), QStringLiteral("Ftp-s3cret"));
    w.SavePrefsBtn()->click();
    ASSERT_EQ(answers->messages.size(), 2u);
    EXPECT_EQ(answers->messages[0].text,
              QStringLiteral("The planning-server password is kept only until Tarsel quits."));
    EXPECT_TRUE(answers->messages[1].text.startsWith(QStringLiteral("Preference settings")));

    answers->messages.clear();
    Retype(w.password(), QStringLiteral("Other-s3cret"));
    w.SavePrefsBtn()->click();
    ASSERT_EQ(answers->messages.size(), 1u);
    EXPECT_TRUE(answers->messages[0].text.startsWith(QStringLiteral("Preference settings")));
    for (const QString &text : ShownTexts(*answers))
        EXPECT_FALSE(text.contains(QLatin1String("s3cret")));
}

// After a start that read the preference file (and asked the keychain nothing), the window
// shows the stored password, fetched when it is first built; Cancel goes back to it, and a
// retyped password is the one Save stores.
TEST_F(PrefsWindowTest, WindowShowsTheStoredPasswordFetchedWhenBuilt)
{
    ASSERT_TRUE(SavePreferences(false));
    secrets->stored[kPinnaclePasswordSecret] = QStringLiteral("Ftp-s3cret");
    gPrefs->Init();
    secrets->retrieves = 0;
    ASSERT_TRUE(LoadPreferences());
    EXPECT_EQ(secrets->retrieves, 0);

    PrefWndw1 &w = Open();
    EXPECT_EQ(w.password()->text(), QStringLiteral("Ftp-s3cret"));
    EXPECT_EQ(secrets->retrieves, 1);
    w.hide();
    bool typed = false;
    QTimer::singleShot(0, &w, [&w, &typed]() {
        Retype(w.password(), QStringLiteral("typed"));
        typed = true;
        w.CancelBtn()->click();
    });
    w.ShowModal();
    ASSERT_TRUE(typed) << "the window was not shown modally";
    EXPECT_EQ(gPrefs->pinnaclePassword, QStringLiteral("Ftp-s3cret"));
    EXPECT_EQ(w.password()->text(), QStringLiteral("Ftp-s3cret"));

    QTimer::singleShot(0, &w, [&w]() {
        Retype(w.password(), QStringLiteral("New-s3cret"));
        w.SavePrefsBtn()->click();
        w.OKBtn()->click();
    });
    w.ShowModal();
    EXPECT_EQ(gPrefs->pinnaclePassword, QStringLiteral("New-s3cret"));
    EXPECT_EQ(secrets->stored[kPinnaclePasswordSecret], QStringLiteral("New-s3cret"));
    EXPECT_EQ(secrets->retrieves, 1);
}

// What the panes edit goes into "VekPrefs" and comes back whole: Save, Init, Reload.
TEST_F(PrefsWindowTest, SaveAndReloadRoundTripThePreferenceFile)
{
    PrefWndw1 &w = Open();
    PasteOver(w.gantryAngle(), QStringLiteral("270"));
    PasteOver(w.RxDose(), QStringLiteral("200.5"));
    PasteOver(w.LeftMargin(), QStringLiteral("1.25"));
    PasteOver(w.Proximity(), QStringLiteral("2.5"));
    PasteOver(w.recentPatients(), QStringLiteral("7"));
    PasteOver(w.Isodose6(), QStringLiteral(".45"));
    PasteOver(w.timeout(), QStringLiteral("40"));
    Retype(w.jawY1name(), QStringLiteral("B"));
    Retype(w.clinicName(), QStringLiteral("East"));
    Retype(w.login(), QStringLiteral("reader"));
    Retype(w.password(), QStringLiteral("pw-1"));
    w.patientFolder()->setFocus();
    Type(w.patientFolder(), QStringLiteral("/patients"));
    ShowPageOf(w, w.UpdatesCheckbox());
    w.UpdatesCheckbox()->click();
    ShowPageOf(w, w.IsodoseEnable6());
    w.IsodoseEnable6()->click();
    answers->colorAnswers.push_back(QColor(1, 2, 3));
    ClickAt(w.IsodoseColor6(), QPoint(5, 5));
    w.SavePrefsBtn()->click();
    const PrefsClass saved = *gPrefs;
    EXPECT_EQ(saved.gantryAngle, 270);
    EXPECT_EQ(saved.RxDose, 200.5);
    EXPECT_EQ(saved.leftMargin, 1.25);
    EXPECT_EQ(saved.isodoseValues[6], 0.45);
    EXPECT_FALSE(saved.isodoseEnable[6]);
    EXPECT_EQ(saved.isodoseColors[6], QColor(1, 2, 3));
    EXPECT_EQ(saved.FTPtimeout, 40);
    EXPECT_EQ(saved.patientFolder, QStringLiteral("/patients"));
    EXPECT_TRUE(saved.checkForUpdates);

    w.InitPrefsBtn()->click();
    EXPECT_EQ(gPrefs->gantryAngle, 180);
    w.ReloadPrefsBtn()->click();
    EXPECT_EQ(*gPrefs, saved);
    EXPECT_EQ(w.gantryAngle()->text(), QStringLiteral("270"));
    EXPECT_EQ(w.Isodose6()->text(), QStringLiteral(".450"));
    EXPECT_EQ(w.clinicName()->text(), QStringLiteral("East"));
    EXPECT_FALSE(w.IsodoseEnable6()->isChecked());
}

TEST_F(PrefsWindowTest, FailedSaveAndReloadSaySoAndChangeNothing)
{
    PrefWndw1 &w = Open();
    // No Preferences folder: the configuration folder is a plain file, under which no folder
    // can be created.
    QFile blocker(QDir(dir.path()).filePath(QStringLiteral("plain")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    qputenv("XDG_CONFIG_HOME", blocker.fileName().toUtf8());
    Retype(w.gantryAngle(), QStringLiteral("90"));
    Leave(w, w.gantryAngle());
    const PrefsClass typed = *gPrefs;
    w.SavePrefsBtn()->click();
    ASSERT_EQ(answers->messages.size(), 1u);
    EXPECT_EQ(answers->messages[0].text, QStringLiteral("The preferences could not be saved."));
    EXPECT_FALSE(gPrefsDirty);
    w.ReloadPrefsBtn()->click();
    ASSERT_EQ(answers->messages.size(), 2u);
    EXPECT_EQ(answers->messages[1].text, QStringLiteral("The preference file could not be read."));
    EXPECT_EQ(*gPrefs, typed);

    // A file too short to be a record: the loader names it, nothing changes, nothing refills.
    qputenv("XDG_CONFIG_HOME", dir.path().toUtf8());
    QDir().mkpath(QFileInfo(PrefsPath()).absolutePath());
    QFile file(PrefsPath());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray::fromHex("0000007800000000"));
    file.close();
    Retype(w.clinicName(), QStringLiteral("typed"));
    w.ReloadPrefsBtn()->click();
    ASSERT_EQ(answers->messages.size(), 3u);
    EXPECT_EQ(answers->messages[2].text, QStringLiteral("The preference file could not be read."));
    EXPECT_TRUE(answers->messages[2].explanation.contains(QDir::toNativeSeparators(PrefsPath())));
    EXPECT_EQ(*gPrefs, typed);
    EXPECT_EQ(w.clinicName()->text(), QStringLiteral("typed"));
    EXPECT_EQ(w.gantryAngle()->text(), QStringLiteral("90"));
}

// ---- Default menus on a small set of units ----

std::shared_ptr<BeamClass> Beam(const QString &name, int32_t index, int32_t modality,
                                QStringList rates, std::vector<QString> altNames = {},
                                int32_t numRates = -1)
{
    auto beam = std::make_shared<BeamClass>();
    beam->name = name;
    beam->index = index;
    beam->modality = modality;
    beam->altNames = std::move(altNames);
    for (const QString &rateName : rates) {
        auto rate = std::make_shared<RateClass>();
        rate->name = rateName;
        rate->index = int32_t(beam->rate.size());
        beam->rate.push_back(rate);
    }
    beam->numRates = numRates >= 0 ? numRates : int32_t(beam->rate.size());
    return beam;
}

// Two units: "Linac A" (alternate name "LA") with photon beams 6X and 10X (alternate "10MV")
// and electron beam 6E; and "Cobalt" with one beam whose rate count says more than it holds.
void LoadSmallUnits()
{
    auto linac = std::make_shared<MachineClass>();
    linac->name = QStringLiteral("Linac A");
    linac->index = 0;
    linac->altNames = {QStringLiteral("LA")};
    linac->beam = {Beam(QStringLiteral("6X"), 0, 0, {"300", "600"}),
                   Beam(QStringLiteral("10X"), 1, 0, {"600", "300"}, {QStringLiteral("10MV")}),
                   Beam(QStringLiteral("6E"), 2, 1, {"300", "FFF"})};
    auto cobalt = std::make_shared<MachineClass>();
    cobalt->name = QStringLiteral("Cobalt");
    cobalt->index = 1;
    cobalt->beam = {Beam(QStringLiteral("Co-60"), 0, 0, {"150.0 cGy/min"}, {}, 3)};
    gMachines = {linac, cobalt};
}

QStringList Rows(PopupMenu *menu)
{
    QStringList rows;
    for (int i = 0; i < menu->count(); ++i)
        rows << menu->itemText(i);
    return rows;
}

TEST_F(PrefsWindowTest, DefaultMenusSelectWithTheCalculationsMatcher)
{
    LoadSmallUnits();
    struct Case
    {
        const char *what;
        const char *unit, *photon, *electron, *rate; // stored defaults
        const char *shownUnit, *shownPhoton, *shownElectron, *shownRate;
        QStringList photonRows, rateRows;
    } const cases[] = {
        {"nothing chosen",
         "none",
         "none",
         "none",
         "none",
         "none",
         "none",
         "none",
         "none",
         {"none"},
         {"none"}},
        {"names",
         "Linac A",
         "10X",
         "6E",
         "600",
         "Linac A",
         "10X",
         "6E",
         "600",
         {"none", "6X", "10X"},
         {"none", "300", "600", "FFF"}},
        {"alternate names",
         "LA",
         "10MV",
         "6E",
         "FFF",
         "Linac A",
         "10X",
         "6E",
         "FFF",
         {"none", "6X", "10X"},
         {"none", "300", "600", "FFF"}},
        {"letter case is not a match",
         "linac a",
         "6x",
         "none",
         "fff",
         "linac a (missing)",
         "6x (missing)",
         "none",
         "fff (missing)",
         {"none", "6x (missing)"},
         {"none", "fff (missing)"}},
        {"an electron beam is no photon beam",
         "Linac A",
         "6E",
         "6X",
         "none",
         "Linac A",
         "6E (missing)",
         "6X (missing)",
         "none",
         {"none", "6X", "10X", "6E (missing)"},
         {"none", "300", "600", "FFF"}},
        {"a rate count above the rates held",
         "Cobalt",
         "Co-60",
         "none",
         "150.0 cGy/min",
         "Cobalt",
         "Co-60",
         "none",
         "150.0 cGy/min",
         {"none", "Co-60"},
         {"none", "150.0 cGy/min"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        gPrefs->defaultUnit = QLatin1String(c.unit);
        gPrefs->defaultPBeam = QLatin1String(c.photon);
        gPrefs->defaultEBeam = QLatin1String(c.electron);
        gPrefs->defaultRate = QLatin1String(c.rate);
        const PrefsClass stored = *gPrefs;
        PrefWndw1 &w = Open();
        EXPECT_EQ(w.defaultLinacMenu()->currentText(), QLatin1String(c.shownUnit));
        EXPECT_EQ(w.defaultPEnergyMenu()->currentText(), QLatin1String(c.shownPhoton));
        EXPECT_EQ(w.defaultEEnergyMenu()->currentText(), QLatin1String(c.shownElectron));
        EXPECT_EQ(w.defaultRateMenu()->currentText(), QLatin1String(c.shownRate));
        EXPECT_EQ(Rows(w.defaultPEnergyMenu()), c.photonRows);
        EXPECT_EQ(Rows(w.defaultRateMenu()), c.rateRows);
        EXPECT_TRUE(w.allowChanges);
        // Applied untouched, every stored name is kept, a missing or alternate one too.
        w.OKBtn()->click();
        EXPECT_EQ(*gPrefs, stored);
        window.reset();
    }
}

// A default unit the user chooses brings that unit's own defaults: its first beam of each
// modality and its first dose rate, "none" where it has none (the units here are of the linac
// kind, whose rate names do not change with the day). Nothing of the unit before stays behind
// as "(missing)" to reach every new field.
TEST_F(PrefsWindowTest, ChoosingAUnitBringsThatUnitsDefaults)
{
    LoadSmallUnits();
    gPrefs->defaultUnit = QStringLiteral("LA");
    gPrefs->defaultPBeam = QStringLiteral("10X");
    gPrefs->defaultEBeam = QStringLiteral("6E");
    gPrefs->defaultRate = QStringLiteral("600");
    PrefWndw1 &w = Open();
    struct Case
    {
        Qt::Key key;
        const char *unit, *photon, *electron, *rate;
    } const cases[] = {
        // Cobalt: one photon beam, no electron beam, the one rate its beam holds (its count
        // says three).
        {Qt::Key_Down, "Cobalt", "Co-60", "none", "150.0 cGy/min"},
        // Back to Linac A: its first photon beam (6X), its electron beam, and the first rate of
        // its first beam (6X lists 300 before 600).
        {Qt::Key_Up, "Linac A", "6X", "6E", "300"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.unit);
        w.defaultLinacMenu()->setFocus();
        KeyClick(w.defaultLinacMenu(), c.key);
        EXPECT_EQ(w.defaultLinacMenu()->currentText(), QLatin1String(c.unit));
        EXPECT_EQ(w.defaultPEnergyMenu()->currentText(), QLatin1String(c.photon));
        EXPECT_EQ(w.defaultEEnergyMenu()->currentText(), QLatin1String(c.electron));
        EXPECT_EQ(w.defaultRateMenu()->currentText(), QLatin1String(c.rate));
        for (PopupMenu *menu :
             {w.defaultPEnergyMenu(), w.defaultEEnergyMenu(), w.defaultRateMenu()})
            EXPECT_FALSE(Rows(menu).join(u'|').contains(QStringLiteral("(missing)")))
                << Rows(menu).join(u'|').toStdString();

        w.OKBtn()->click();
        EXPECT_EQ(gPrefs->defaultUnit, QLatin1String(c.unit));
        EXPECT_EQ(gPrefs->defaultPBeam, QLatin1String(c.photon));
        EXPECT_EQ(gPrefs->defaultEBeam, QLatin1String(c.electron));
        EXPECT_EQ(gPrefs->defaultRate, QLatin1String(c.rate));
        w.show();
    }

    // Cancel puts back the unit and the three defaults that came with the choice (to the copy
    // that each showing of the window takes).
    gSavePrefs->Copy(*gPrefs);
    w.defaultLinacMenu()->setFocus();
    KeyClick(w.defaultLinacMenu(), Qt::Key_Down); // Linac A -> Cobalt
    w.CancelBtn()->click();
    EXPECT_EQ(gPrefs->defaultUnit, QStringLiteral("Linac A"));
    EXPECT_EQ(gPrefs->defaultPBeam, QStringLiteral("6X"));
    EXPECT_EQ(gPrefs->defaultEBeam, QStringLiteral("6E"));
    EXPECT_EQ(gPrefs->defaultRate, QStringLiteral("300"));
    w.show();

    // A beam the user picks afterwards stores its own name.
    w.defaultPEnergyMenu()->setFocus();
    KeyClick(w.defaultPEnergyMenu(), Qt::Key_Down); // 6X -> 10X
    w.OKBtn()->click();
    EXPECT_EQ(gPrefs->defaultPBeam, QStringLiteral("10X"));

    // With no unit loaded the unit menu rebuilds nothing.
    gMachines.clear();
    w.show();
    w.InitPrefsBtn()->click();
    EXPECT_FALSE(w.allowChanges);
    EXPECT_EQ(Rows(w.defaultLinacMenu()), QStringList{"none"});
}

// Where the user chose no folder, the folder areas show (greyed) the folders in use: the
// patients folder and the local database in the user's data folder, the beam data beside the
// program. A folder the user chose stays the user's text.
TEST_F(PrefsWindowTest, FolderAreasShowTheFoldersInUse)
{
    gPrefs->patientFolder.clear();
    gPrefs->databaseFile.clear();
    PrefWndw1 &w = Open();
    const QString data = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    EXPECT_EQ(w.patientFolder()->Text(), QString());
    EXPECT_EQ(w.patientFolder()->placeholderText(),
              QDir::toNativeSeparators(QDir(data).filePath(QStringLiteral("Vek Patients"))));
    EXPECT_EQ(w.databaseFile()->placeholderText(),
              QDir::toNativeSeparators(QDir(data).filePath(QStringLiteral("VekDatabase.sqlite"))));
    EXPECT_TRUE(w.beamDataFolder()->placeholderText().endsWith(QStringLiteral("Vek Beam Data")));

    gPrefs->patientFolder = QStringLiteral("/clinic/patients");
    w.Refill();
    EXPECT_EQ(w.patientFolder()->Text(), QStringLiteral("/clinic/patients"));
    EXPECT_EQ(gPrefs->patientFolder, QStringLiteral("/clinic/patients"));
}

// A folder path longer than the preference file can hold (255 bytes) is never cut: OK and Save
// Preferences refuse it with a message while the window stays open, the file keeps what it had,
// and a path that fits is stored whole.
TEST_F(PrefsWindowTest, FolderPathsTooLongForTheFileAreRefusedNotCut)
{
    PrefWndw1 &w = Open();
    w.SavePrefsBtn()->click(); // the file as it was before
    const QByteArray stored = FileBytes();
    ASSERT_FALSE(stored.isEmpty());
    struct Case
    {
        const char *what;
        QString PrefsClass::*preference;
    };
    const Case cases[] = {
        {"patients folder", &PrefsClass::patientFolder},
        {"beam data folder", &PrefsClass::beamDataFolder},
        {"database file", &PrefsClass::databaseFile},
    };
    // 256 bytes: a slash and 255 letters; each "é" is two bytes, so 128 of them are 256 too.
    const QString tooLong = QStringLiteral("/") + QString(255, u'a');
    const QString tooLongAccented = QStringLiteral("/") + QString(127, QChar(0xE9)) + u'x';
    const QString fits = QStringLiteral("/") + QString(254, u'b');
    for (const Case &c : cases) {
        for (const QString &path : {tooLong, tooLongAccented}) {
            SCOPED_TRACE(c.what);
            ASSERT_GT(path.toUtf8().size(), 255);
            answers->messages.clear();
            (*gPrefs).*c.preference = path;
            w.OKBtn()->click();
            EXPECT_TRUE(w.isVisible());
            w.SavePrefsBtn()->click();
            EXPECT_EQ(FileBytes(), stored);
            ASSERT_EQ(answers->messages.size(), 2u);
            EXPECT_TRUE(answers->messages[0].text.contains(QStringLiteral("not stored")))
                << answers->messages[0].text.toStdString();
            EXPECT_TRUE(answers->messages[0].explanation.contains(QStringLiteral("255 bytes")))
                << answers->messages[0].explanation.toStdString();
            (*gPrefs).*c.preference = QString();
        }
    }
    // A path of 255 bytes is kept whole.
    answers->messages.clear();
    gPrefs->patientFolder = fits;
    w.SavePrefsBtn()->click();
    gPrefs->patientFolder.clear();
    ASSERT_TRUE(LoadPreferences());
    EXPECT_EQ(gPrefs->patientFolder, fits);
}

// The planning-server path and the other texts typed or pasted into the window's fields are
// taken whole, never cut: one longer than the file can hold is refused by OK and Save
// Preferences with a message naming it (the window stays open, the file keeps what it had),
// and one that fits is stored whole.
TEST_F(PrefsWindowTest, TextsTooLongForTheFileAreRefusedNotCut)
{
    PrefWndw1 &w = Open();
    w.SavePrefsBtn()->click();
    QByteArray stored = FileBytes();
    ASSERT_FALSE(stored.isEmpty());
    const struct
    {
        TextField *field;
        const char *name;
        QString PrefsClass::*text;
    } cases[] = {
        {w.path(), "Planning server path", &PrefsClass::pinnaclePath},
        {w.clinicName(), "Clinic", &PrefsClass::clinicName},
        {w.jawX1name(), "Jaw name X1", &PrefsClass::jawX1name},
    };
    const QString tooLong = QStringLiteral("/Pinnacle/") + QString(250, u'p');
    const QString fits = QString(255, u'f');
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ShowPageOf(w, c.field);
        const QString before = (*gPrefs).*c.text;
        PasteOver(c.field, tooLong);
        EXPECT_EQ(c.field->text(), tooLong);
        answers->messages.clear();
        w.OKBtn()->click();
        EXPECT_TRUE(w.isVisible());
        w.SavePrefsBtn()->click();
        EXPECT_EQ(FileBytes(), stored);
        ASSERT_EQ(answers->messages.size(), 2u);
        EXPECT_EQ(answers->messages[0].text, QStringLiteral("The preferences were not stored: ") +
                                                 QString::fromLatin1(c.name) +
                                                 QStringLiteral(" is too long."));
        EXPECT_TRUE(answers->messages[0].explanation.contains(QStringLiteral("255 bytes")));

        PasteOver(c.field, fits);
        answers->messages.clear();
        w.SavePrefsBtn()->click();
        (*gPrefs).*c.text = before;
        ASSERT_TRUE(LoadPreferences());
        EXPECT_EQ((*gPrefs).*c.text, fits);
        PasteOver(c.field, before);
        w.SavePrefsBtn()->click();
        stored = FileBytes();
    }
}

// ---- Isodose colours ----

TEST_F(PrefsWindowTest, SwatchesShowAndChooseTheirLevelsColour)
{
    PrefWndw1 &w = Open();
    w.PagePanel1()->SetValue(9);
    QApplication::processEvents();
    const QColor level5 = gPrefs->isodoseColors[5];
    EXPECT_EQ(w.IsodoseColor5()->grab().toImage().pixelColor(10, 10).rgb(), level5.rgb());

    answers->colorAnswers.push_back(QColor(12, 34, 56));
    ClickAt(w.IsodoseColor5(), QPoint(10, 10));
    ASSERT_EQ(answers->colorDialogs.size(), 1u);
    EXPECT_EQ(answers->colorDialogs[0].prompt, QStringLiteral("Select a color"));
    EXPECT_EQ(answers->colorDialogs[0].initial, level5);
    EXPECT_EQ(gPrefs->isodoseColors[5], QColor(12, 34, 56));
    EXPECT_EQ(w.IsodoseColor5()->grab().toImage().pixelColor(10, 10).rgb(),
              QColor(12, 34, 56).rgb());

    ClickAt(w.IsodoseColor5(), QPoint(10, 10)); // cancelled
    EXPECT_EQ(gPrefs->isodoseColors[5], QColor(12, 34, 56));
    EXPECT_EQ(gPrefs->isodoseColors[4], gSavePrefs->isodoseColors[4]);
    EXPECT_FALSE(gPrefsDirty);
}

// ---- Labels, panes and the close processing ----

TEST_F(PrefsWindowTest, VersionAndConnectionLinesShowTheirState)
{
    PrefWndw1 &w = Open();
    struct Case
    {
        int32_t version;
        int32_t location;
        bool local, remote;
        const char *versionText, *connection;
    } const cases[] = {
        {215, 0, false, false, "2.1.5", "No local connection"},
        {100, 0, true, false, "1.0.0", "Local connection: VekDatabase.sqlite"},
        {5, 1, false, false, "0.0.5", "No remote connection"},
        {213, 1, false, true, "2.1.3", "Remote connection: username = staff @ 10.1.2.3, ID = 77"},
    };
    gConnectionUsername = QStringLiteral("staff");
    gConnectionAddress = QStringLiteral("10.1.2.3");
    gConnectionID = QStringLiteral("77");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.connection);
        gPrefs->version = c.version;
        gPrefs->databaseLocation = c.location;
        gSQLConnected = c.local;
        gSQLServerConnected = c.remote;
        w.UpdatePrefsStuff();
        EXPECT_EQ(w.version()->text(), QLatin1String(c.versionText));
        EXPECT_EQ(w.Connection()->text(), QLatin1String(c.connection));
    }
    gSQLConnected = gSQLServerConnected = false;
}

TEST_F(PrefsWindowTest, PaneListKeepsARowAndTheWindowReopensOnIt)
{
    PrefWndw1 &w = Open();
    EXPECT_EQ(w.PagePanel1()->Value(), 0);
    ListBox *panes = w.ListBox1();
    ClickAt(panes->viewport(), panes->visualRect(panes->model()->index(9, 0)).center());
    EXPECT_EQ(gPrefsListIndex, 9);
    EXPECT_EQ(w.PagePanel1()->Value(), 9);
    EXPECT_TRUE(w.Isodose0()->isVisible());
    // A click below the last row, and a control-click on the chosen one, keep it chosen.
    ClickAt(panes->viewport(), QPoint(20, 400));
    QMouseEvent press(QEvent::MouseButtonPress,
                      panes->visualRect(panes->model()->index(9, 0)).center(), QPointF(),
                      Qt::LeftButton, Qt::LeftButton, Qt::ControlModifier);
    QApplication::sendEvent(panes->viewport(), &press);
    EXPECT_EQ(gPrefsListIndex, 9);
    EXPECT_EQ(panes->selectionModel()->selectedRows().size(), 1);
    EXPECT_EQ(w.PagePanel1()->Value(), 9);
    // A new window of the same run opens on the pane last chosen.
    window.reset();
    PrefWndw1 &again = Open();
    EXPECT_EQ(again.PagePanel1()->Value(), 9);
    EXPECT_EQ(again.ListBox1()->selectionModel()->selectedRows().value(0).row(), 9);
}

TEST_F(PrefsWindowTest, RefillsAndTheCloseProcessingRunTheListPaneHooks)
{
    int refills = 0, reads = 0;
    PrefWndw1::ListPanes().refill = [&refills](PrefWndw1 &) { ++refills; };
    PrefWndw1::ListPanes().readBack = [&reads](PrefWndw1 &) { ++reads; };
    PrefWndw1 &w = Open();
    EXPECT_EQ(refills, 1); // the opening
    w.InitPrefsBtn()->click();
    w.CancelBtn()->click();
    w.show();
    EXPECT_EQ(refills, 3);
    EXPECT_EQ(reads, 0);

    Retype(w.clinicName(), QStringLiteral("Quit Clinic"));
    Retype(w.path(), QStringLiteral("/srv/plans/"));
    gPrefsDirty = false;
    w.DoClose();
    EXPECT_EQ(reads, 1);
    EXPECT_EQ(gPrefs->clinicName, QStringLiteral("Quit Clinic"));
    EXPECT_EQ(gPrefs->pinnaclePath, QStringLiteral("/srv/plans/"));
    EXPECT_TRUE(gPrefsDirty);
    EXPECT_TRUE(FileBytes().isEmpty()); // the close writes no file
    // With the hooks installed the list panes' commands are enabled.
    EXPECT_TRUE(w.DoctorsAddBtn()->isEnabled());
    EXPECT_TRUE(w.DatabaseConnectBtn()->isEnabled());

    // Without them, no control of those panes offers a choice nothing would carry out.
    PrefWndw1::ListPanes() = {};
    window.reset();
    PrefWndw1 &bare = Open();
    for (QWidget *control : std::initializer_list<QWidget *>{
             bare.DoctorsAddBtn(), bare.plannersSQLCheckBox(), bare.fieldLabelsList(),
             bare.FieldLabelsAddBtn(), bare.DatabaseMenu(), bare.DatabaseConnectBtn(),
             bare.databaseBrowseBtn()})
        EXPECT_FALSE(control->isEnabled()) << control->objectName().toStdString();
    EXPECT_TRUE(bare.databaseHost()->isEnabled());
}

TEST_F(PrefsWindowTest, EscapeCancelsAndTheLogoBeepsOnlyWithItsKeys)
{
    PrefWndw1 &w = Open();
    w.hide();
    WhileShown(w, [&w]() {
        Retype(w.tableAngle(), QStringLiteral("90"));
        KeyClick(w.tableAngle(), Qt::Key_Escape);
    });
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(gPrefs->tableAngle, 0);
    EXPECT_EQ(w.tableAngle()->text(), QStringLiteral("0"));
    answers->beeps = 0;
    EXPECT_FALSE(w.ImageWell1_MouseDown(w.ImageWell1(), 5, 5));
    EXPECT_EQ(answers->beeps, 0);
}

} // namespace
