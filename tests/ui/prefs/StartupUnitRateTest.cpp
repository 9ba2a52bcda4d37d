// The start-up unit chosen in the Preferences, on the bundled sample beam data loaded on a
// pinned day, with the main window open: the rate it brings for new fields, and a new cobalt
// field that stays valid when the program starts again on another day.

#include "core/PrefsClass.h"
#include "core/SettingsState.h"
#include "core/TreatmentUnitsState.h"
#include "platform/WallClock.h"
#include "support/MainWindowWorld.h"
#include "ui/prefs/PrefWndw1.h"

#include <QDateTime>

using namespace gestures;

namespace {

// Noon of the sample cobalt source's calibration day: its output is then its calibration,
// 180.000 cGy/min, and its one rate is named "180.0 cGy/min".
const QDateTime kCalibrationNoon(QDate(2026, 1, 5), QTime(12, 0, 0));

class StartupUnitRate : public MainWindowTest
{
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        // The one Preferences window is built on this test's units, not on an earlier test's.
        delete PrefWndw1::Existing();
    }
    void TearDown() override
    {
        delete PrefWndw1::Existing();
        MainWindowTest::TearDown();
    }

    // The program started on the day a pinned clock holds: the sample beam data loaded then.
    static void LoadOnTheDay() { LoadSampleBeamData(); }

    static QStringList Rows(PopupMenu *menu)
    {
        QStringList rows;
        for (int i = 0; i < menu->count(); ++i)
            rows << menu->itemText(i);
        return rows;
    }

    // In the Preferences, as a user: the start-up unit `unit` chosen from its menu, then OK.
    // The rate menu's rows as the choice left them are returned.
    QStringList ChooseStartupUnit(const QString &unit)
    {
        QStringList rateRows;
        RunPreferences(window.get(), [&](PrefWndw1 &prefs) {
            ChooseRow(prefs.defaultLinacMenu(), unit);
            rateRows = Rows(prefs.defaultRateMenu());
        });
        return rateRows;
    }
};

// A unit chosen as the start-up unit brings its first beam of each modality and the rate the
// program picks for it: the linac's first rate, as before; for the cobalt unit "none", not its
// one rate named after the day's output ("180.0 cGy/min" on the calibration day), which no beam
// data loaded on another day hold. That rate stays in the menu for the user to choose.
TEST_F(StartupUnitRate, AUnitChosenBringsARateValidOnAnyDay)
{
    const PinnedWallClock day(kCalibrationNoon);
    LoadOnTheDay();
    struct Case
    {
        const char *unit, *photon, *electron, *rate;
        const char *dayRate; // a row the rate menu still offers
    } const cases[] = {
        {"Sample Cobalt", "Co-60", "none", "none", "180.0 cGy/min"},
        {"Sample Linac", "6 MV", "6 MeV", "300 MU/min", "300 MU/min"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.unit);
        const QStringList rateRows = ChooseStartupUnit(QLatin1String(c.unit));
        EXPECT_EQ(gPrefs->defaultUnit, QLatin1String(c.unit));
        EXPECT_EQ(gPrefs->defaultPBeam, QLatin1String(c.photon));
        EXPECT_EQ(gPrefs->defaultEBeam, QLatin1String(c.electron));
        EXPECT_EQ(gPrefs->defaultRate, QLatin1String(c.rate));
        EXPECT_TRUE(rateRows.contains(QLatin1String(c.dayRate)))
            << rateRows.join(u'|').toStdString();
    }
}

// The cobalt unit chosen as the start-up unit on the calibration day: a new field made two days
// later, when the beam's one rate is "179.9 cGy/min", is valid and its time follows the decay.
// Before, the new field took "180.0 cGy/min" and was red: "Dose rate "180.0 cGy/min" is not in
// the beam data of "Co-60"; it was counted as 1."
//
// By hand, the new field of the sample cobalt as it is made: SAD set-up, 180 cGy (the
// preferences' dose) at Dmax 0.5 cm (the Dmax row at the reference field, 10 cm), SSD 80 - 0.5 =
// 79.5, jaws 5/5/5/5 at the isocentre (80 cm), so 10 x 10 at the point's depth (79.5 + 0.5 = 80):
// equivalent square 10.0 (the table's 10 x 10); Sc(10) = relSpSc / relSp = 1.0000 / 1.0000 = 1;
// Sp(10) = 1.0000; TMR(0.5, 10) = TAR(0.5, 10) / BSF(10) = 1.0386 / (refSp 1.0386 x 1.0000) = 1;
// SADf = ((calibssd 80 + calibdepth 0.5) / 80)^2 = 1.0125390625; OAR 1; no wedge, tray or
// modifier; rate none (1). Minutes = 180 / (output x 1.0125390625):
//   calibration noon: output 180 cGy/min, 180 / 182.25703125 = 0.9876162;
//   two days (2880 min) later: lambda = 0.693 / (5.27 x 525960 min) = 2.5001721e-7 / min,
//   output = 180 x exp(-7.2004956e-4) = 179.870438 cGy/min ("179.9 cGy/min"),
//   180 / (179.870438 x 1.0125390625) = 0.9883276.
TEST_F(StartupUnitRate, ANewCobaltFieldStaysValidOnALaterDay)
{
    {
        const PinnedWallClock day(kCalibrationNoon);
        LoadOnTheDay();
        ChooseStartupUnit(QStringLiteral("Sample Cobalt"));
        ASSERT_EQ(gPrefs->defaultRate, QStringLiteral("none"));
        ASSERT_EQ(gPrefs->RxDose, 180.0);
        window->DoFileNew();
        ASSERT_EQ(Field().machineName, QStringLiteral("Sample Cobalt"));
        EXPECT_TRUE(window->ResultShownValid()) << window->ResultCauseLine().toStdString();
        EXPECT_NEAR(Field().MU, 0.9876162, 2e-7);
    }

    const PinnedWallClock twoDaysLater(kCalibrationNoon.addDays(2));
    LoadOnTheDay();
    ASSERT_EQ(gMachines.at(1)->beam.at(0)->rate.at(0)->name, QStringLiteral("179.9 cGy/min"));
    window->DoFileNew();
    ASSERT_EQ(Field().machineName, QStringLiteral("Sample Cobalt"));
    ASSERT_EQ(Field().beamName[0], QStringLiteral("Co-60"));
    EXPECT_EQ(Field().rateName, QStringLiteral("none"));
    EXPECT_TRUE(window->ResultShownValid()) << window->ResultCauseLine().toStdString();
    EXPECT_TRUE(window->ResultLine().startsWith(QStringLiteral("Minutes = ")));
    EXPECT_NEAR(Field().MU, 0.9883276, 2e-7);
}

// A start-up rate the preference file holds is the user's and kept as stored, the cobalt rate
// of another day too: the Preferences show it as missing and OK leaves it, as a new field shows
// it missing and red until the user chooses a rate.
TEST_F(StartupUnitRate, AStoredDayRateIsKeptAsStored)
{
    const PinnedWallClock twoDaysLater(kCalibrationNoon.addDays(2));
    LoadOnTheDay();
    gPrefs->defaultUnit = QStringLiteral("Sample Cobalt");
    gPrefs->defaultPBeam = QStringLiteral("Co-60");
    gPrefs->defaultRate = QStringLiteral("180.0 cGy/min");
    QString shown;
    RunPreferences(window.get(),
                   [&](PrefWndw1 &prefs) { shown = prefs.defaultRateMenu()->currentText(); });
    EXPECT_EQ(shown, QStringLiteral("180.0 cGy/min (missing)"));
    EXPECT_EQ(gPrefs->defaultRate, QStringLiteral("180.0 cGy/min"));
    window->DoFileNew();
    EXPECT_EQ(Field().rateName, QStringLiteral("180.0 cGy/min"));
    EXPECT_FALSE(window->ResultShownValid());
}

} // namespace
