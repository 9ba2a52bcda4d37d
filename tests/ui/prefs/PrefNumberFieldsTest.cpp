#include "ui/prefs/PrefNumberFields.h"
#include "core/Colors.h"
#include "core/PrefsClass.h"
#include "core/SettingsState.h"
#include "platform/BigEndianStream.h"

#include <gtest/gtest.h>
#include <limits>
#include <optional>

namespace {

// What each numeric field accepts. Ranges: angles 0 to 360 degrees, the prescription dose above
// 0 up to 9999 cGy, margins at least 0, the proximity at least what the preference file keeps as
// 0.01 cm, isodose levels above 0; angles, time-outs 1 to 3600 s, auto-delete days 1 to 36525 and
// recent patients 1 to 999 whole, as the record keeps them. The tops are the preference file's.
TEST(PrefNumberFields, AcceptOnlyNumbersInTheirRanges)
{
    struct Case
    {
        const char *control;
        const char *text;
        std::optional<double> accepted;
    } const cases[] = {
        {"gantryAngle", "90", 90.0},
        {"gantryAngle", "0", 0.0},
        {"gantryAngle", "360", 360.0},
        {"gantryAngle", "361", std::nullopt},
        {"gantryAngle", "45.7", std::nullopt}, // the record would keep 45
        {"gantryAngle", "", std::nullopt},
        {"gantryAngle", ".", std::nullopt},
        {"gantryAngle", "1..5", std::nullopt},
        {"gantryAngle", "99999999999", std::nullopt},
        {"collimatorAngle", "400", std::nullopt},
        {"tableAngle", "270", 270.0},
        {"RxDose", "200", 200.0},
        {"RxDose", "0", std::nullopt},
        {"RxDose", "0.1", 0.1},
        {"RxDose", "9999", 9999.0},
        {"RxDose", "9999.1", std::nullopt},
        {"LeftMargin", "0", 0.0},
        {"BottomMargin", "2.55", 2.55},
        {"Proximity", "0", std::nullopt},
        {"Proximity", "0.004", std::nullopt}, // the file would keep 0 hundredths
        {"Proximity", "0.005", 0.005},
        {"Proximity", "1.5", 1.5},
        {"updatesTimeout", "0", std::nullopt},
        {"updatesTimeout", "1", 1.0},
        {"updatesTimeout", "2.5", std::nullopt}, // the record would keep 2
        {"updatesTimeout", "0.5", std::nullopt},
        {"updatesTimeout", "3600", 3600.0},
        {"updatesTimeout", "3601", std::nullopt},
        {"autoDeleteDays", "", std::nullopt},
        {"autoDeleteDays", "60", 60.0},
        {"autoDeleteDays", "99999999999", std::nullopt},
        {"autoDeleteDays", "36525", 36525.0},
        {"autoDeleteDays", "36526", std::nullopt},
        {"autoDeleteDays", "1628070154", std::nullopt},
        {"recentPatients", "2.5", std::nullopt},
        {"recentPatients", "20.0", 20.0},
        {"recentPatients", "0", std::nullopt},
        {"recentPatients", "999", 999.0},
        {"recentPatients", "1000", std::nullopt},
        {"timeout", "0", std::nullopt},
        {"timeout", "15", 15.0},
        {"timeout", "3600", 3600.0},
        {"timeout", "3601", std::nullopt},
        {"databaseTimeout", "", std::nullopt},
        {"databaseTimeout", "30", 30.0},
        {"Isodose0", "0", std::nullopt},
        {"Isodose0", ".5", 0.5},
        {"Isodose12", "45", 45.0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.control) + " \"" + c.text + "\"");
        const PrefNumberField *field = FindPrefNumberField(QLatin1String(c.control));
        ASSERT_NE(field, nullptr);
        EXPECT_EQ(AcceptedNumber(*field, QLatin1String(c.text)), c.accepted);
    }
    EXPECT_EQ(FindPrefNumberField(QStringLiteral("clinicName")), nullptr);
}

// Each field stores into its own preference (an Int32 preference rounded toward zero) and shows
// the stored value through its mask, rounded half away from zero on the decimal value.
TEST(PrefNumberFields, StoreIntoTheirPreferenceAndShowItMasked)
{
    InitColors();
    struct Case
    {
        const char *control;
        double typed;
        double stored;     // what the preference then holds
        const char *shown; // the mask applied by hand
        double (*read)(const PrefsClass &);
    } const cases[] = {
        {"gantryAngle", 45.7, 45, "45", [](const PrefsClass &p) { return double(p.gantryAngle); }},
        {"tableAngle", 0, 0, "0", [](const PrefsClass &p) { return double(p.tableAngle); }},
        {"RxDose", 180.25, 180.25, "180.3", [](const PrefsClass &p) { return p.RxDose; }},
        // Shown to the hundredth the preference file keeps.
        {"TopMargin", 0.25, 0.25, ".25", [](const PrefsClass &p) { return p.topMargin; }},
        {"Proximity", 1.555, 1.555, "1.56", [](const PrefsClass &p) { return p.proximity; }},
        {"recentPatients", 12, 12, "12",
         [](const PrefsClass &p) { return double(p.recentPatientLimit); }},
        {"timeout", 7, 7, "7", [](const PrefsClass &p) { return double(p.FTPtimeout); }},
        {"updatesTimeout", 2.5, 2, "2",
         [](const PrefsClass &p) { return double(p.updatesTimeout); }},
        {"Isodose3", 0.07, 0.07, ".070", [](const PrefsClass &p) { return p.isodoseValues[3]; }},
        {"Isodose12", 1, 1, "1.000", [](const PrefsClass &p) { return p.isodoseValues[12]; }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.control);
        PrefsClass prefs;
        prefs.Init();
        const PrefsClass defaults = prefs;
        const PrefNumberField &field = *FindPrefNumberField(QLatin1String(c.control));
        field.set(prefs, c.typed);
        EXPECT_EQ(c.read(prefs), c.stored);
        EXPECT_EQ(ShownNumber(field, prefs), QLatin1String(c.shown));
        // No other field reads a changed value.
        for (const PrefNumberField &other : PrefNumberFields()) {
            if (other.control != field.control) {
                EXPECT_EQ(other.get(prefs), other.get(defaults)) << other.control.toStdString();
            }
        }
    }
    // The defaults as the panes show them: a level below 1 with no leading zero, and the
    // database time-out as its stored text.
    PrefsClass defaults;
    defaults.Init();
    EXPECT_EQ(ShownNumber(*FindPrefNumberField(QStringLiteral("Isodose0")), defaults), ".950");
    EXPECT_EQ(ShownNumber(*FindPrefNumberField(QStringLiteral("LeftMargin")), defaults), ".5");
    EXPECT_EQ(ShownNumber(*FindPrefNumberField(QStringLiteral("updatesTimeout")), defaults), "30");
    EXPECT_EQ(ShownNumber(*FindPrefNumberField(QStringLiteral("databaseTimeout")), defaults), "15");
    FindPrefNumberField(QStringLiteral("databaseTimeout"))->set(defaults, 40);
    EXPECT_EQ(defaults.databaseTimeOut, QStringLiteral("40"));
}

// The lowest and the highest number each field takes (100 where it has no top) are stored, and
// the preference file written from the record reads them back: the window never takes a value
// that the next start would refuse.
TEST(PrefNumberFields, EveryValueTakenIsReadBackFromThePreferenceFile)
{
    InitColors();
    // The margins are judged with the others of the record in use: the defaults.
    struct Restore
    {
        std::shared_ptr<PrefsClass> saved = gPrefs;
        ~Restore() { gPrefs = saved; }
    } restore;
    gPrefs = std::make_shared<PrefsClass>();
    gPrefs->Init();
    for (const PrefNumberField &field : PrefNumberFields()) {
        // The database time-out is not kept in the file.
        if (field.control == QStringLiteral("databaseTimeout"))
            continue;
        const double lowest = field.aboveMinimum ? field.minimum + 0.01 : field.minimum;
        // A margin's top is where it leaves the paper no usable page: 10 cm, with the other
        // margins at their 0.5 cm, leaves Letter 11.09 cm across and 16.94 cm down.
        double highest = field.maximum < std::numeric_limits<double>::max() ? field.maximum : 100.0;
        if (field.control.endsWith(QStringLiteral("Margin")))
            highest = 10.0;
        for (double typed : {lowest, highest}) {
            SCOPED_TRACE(field.control.toStdString() + " " + std::to_string(typed));
            ASSERT_TRUE(AcceptedNumber(field, QString::number(typed)).has_value());
            PrefsClass written;
            written.Init();
            field.set(written, typed);
            BigEndianWriter writer;
            written.Write(writer);
            PrefsClass read;
            read.Init();
            BigEndianReader reader(writer.Bytes());
            QString problem;
            EXPECT_TRUE(read.Read(reader, &problem)) << problem.toStdString();
            // Lengths come back in whole hundredths of a cm: 0.005 as 0.01.
            EXPECT_NEAR(field.get(read), field.get(written), 0.005);
        }
    }
}

} // namespace
