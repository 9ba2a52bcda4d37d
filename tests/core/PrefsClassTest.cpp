/*
 * Tests PrefsClass: its empty construction, the defaults its initialisers write, which properties
 * each initialiser touches, the version number, and Copy. Tables of member pointers list all 75
 * properties by type, so helpers can scramble a record, compare two records property by property
 * and name those that differ. A scrambled record, with every property off its default, serves as
 * the baseline: running one initialiser on it must change exactly that initialiser's group and
 * leave that group equal to Defaults(). Default colours come from the palette globals, so each
 * fixture calls InitColors first.
 */
#include "core/PrefsClass.h"

#include "core/Colors.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <set>
#include <string>
#include <vector>

namespace {

// Every property of the record, by kind, so that the tests below can look at all of them
// without restating each one.
template <typename T> struct Property
{
    const char *name;
    // A pointer to member lets one loop read or write the same field of any record, as in
    // a.*p.member.
    T PrefsClass::*member;
};

// clang-format off
#define PROP(name) {#name, &PrefsClass::name}
// clang-format on

const Property<QString> kTexts[] = {
    PROP(defaultUnit),
    PROP(defaultPBeam),
    PROP(defaultEBeam),
    PROP(defaultRate),
    PROP(jawX1name),
    PROP(jawX2name),
    PROP(jawY2name),
    PROP(jawY1name),
    PROP(jawXname),
    PROP(jawYname),
    PROP(wedgeX1name),
    PROP(wedgeX2name),
    PROP(wedgeY1name),
    PROP(wedgeY2name),
    PROP(beamDataFolder),
    PROP(pinnaclePath),
    PROP(pinnacleLogin),
    PROP(pinnaclePassword),
    PROP(pinnacleAddress),
    PROP(pinnacleInstitution),
    PROP(pinnacleInstitutionFilename),
    PROP(pinnaclePatientFilename),
    PROP(pinnaclePatient),
    PROP(pinnaclePlan),
    PROP(pinnaclePlanTrialFilename),
    PROP(pinnaclePlanSetupFilename),
    PROP(pinnaclePlanInfoFilename),
    PROP(unusedName),
    PROP(patientFolder),
    PROP(billingCode),
    PROP(databaseHost),
    PROP(databasePassword),
    PROP(databasePort),
    PROP(databaseTimeOut),
    PROP(databaseUsername),
    PROP(smtpPassword),
    PROP(smtpPort),
    PROP(smtpServer),
    PROP(smtpUsername),
    PROP(emailFromAddress),
    PROP(emailSubject),
    PROP(clinicName),
    PROP(databaseFile),
    PROP(databaseName),
};

const Property<int32_t> kWholeNumbers[] = {
    PROP(version),    PROP(gantryAngle),        PROP(collimatorAngle), PROP(tableAngle),
    PROP(FTPtimeout), PROP(updatesTimeout),     PROP(autoDeleteDays),  PROP(databaseLocation),
    PROP(emailTime),  PROP(recentPatientLimit),
};

const Property<double> kNumbers[] = {
    PROP(leftMargin),   PROP(rightMargin), PROP(topMargin),
    PROP(bottomMargin), PROP(proximity),   PROP(RxDose),
};

const Property<bool> kFlags[] = {
    PROP(showFTPStatus), PROP(doctorsSQL),    PROP(plannersSQL),      PROP(checkForUpdates),
    PROP(autoDelete),    PROP(residentsSQL),  PROP(saveLocalPatient), PROP(smtpAuthenticate),
    PROP(emailEnable),   PROP(physicistsSQL), PROP(fieldLabelsSQL),   PROP(showAltNames),
};

#undef PROP

// The isodose lists are vectors, so DifferingProperties compares them by hand and they are only
// named here; 44 texts, 10 whole numbers, 6 numbers, 12 flags and these 3 lists make 75.
const char *const kIsodoseLists[] = {"isodoseColors", "isodoseValues", "isodoseEnable"};

// Names of the properties in which two records differ.
std::set<std::string> DifferingProperties(const PrefsClass &a, const PrefsClass &b)
{
    std::set<std::string> names;
    for (const auto &p : kTexts)
        if (a.*p.member != b.*p.member)
            names.insert(p.name);
    for (const auto &p : kWholeNumbers)
        if (a.*p.member != b.*p.member)
            names.insert(p.name);
    for (const auto &p : kNumbers)
        if (a.*p.member != b.*p.member)
            names.insert(p.name);
    for (const auto &p : kFlags)
        if (a.*p.member != b.*p.member)
            names.insert(p.name);
    // A whole-vector comparison, so a difference in length alone counts as a difference.
    if (a.isodoseColors != b.isodoseColors)
        names.insert("isodoseColors");
    if (a.isodoseValues != b.isodoseValues)
        names.insert("isodoseValues");
    if (a.isodoseEnable != b.isodoseEnable)
        names.insert("isodoseEnable");
    return names;
}

std::set<std::string> AllProperties()
{
    std::set<std::string> names;
    for (const auto &p : kTexts)
        names.insert(p.name);
    for (const auto &p : kWholeNumbers)
        names.insert(p.name);
    for (const auto &p : kNumbers)
        names.insert(p.name);
    for (const auto &p : kFlags)
        names.insert(p.name);
    names.insert(std::begin(kIsodoseLists), std::end(kIsodoseLists));
    return names;
}

// Comma-separated for failure messages; an empty set prints as (none), so a message never ends
// blank.
std::string Joined(const std::set<std::string> &names)
{
    std::string text;
    for (const auto &n : names)
        text += (text.empty() ? "" : ", ") + n;
    return text.empty() ? "(none)" : text;
}

// Turns a QString into a std::string so that EXPECT_EQ can compare it with a C string and print
// both sides.
std::string Std(const QString &text)
{
    return text.toStdString();
}

// A record whose every property differs from its default, so that a reset of any one
// property shows.
PrefsClass Scrambled()
{
    PrefsClass p;
    // One counter runs across both numeric tables, so whole numbers get 1001 to 1010 and numbers
    // 18.25 to 23.25, no two alike.
    int32_t i = 0;
    for (const auto &prop : kTexts)
        p.*prop.member = QStringLiteral("~") + QString::fromLatin1(prop.name);
    for (const auto &prop : kWholeNumbers)
        p.*prop.member = 1000 + ++i;
    for (const auto &prop : kNumbers)
        p.*prop.member = 7.25 + ++i;
    // Flags default to false, so true is off-default for each of them.
    for (const auto &prop : kFlags)
        p.*prop.member = true;
    // Level n gets value -1 - n, colour (1, 2, n) and is disabled; level 3, for example, gets -4.0
    // and QColor(1, 2, 3).
    for (int32_t level = 0; level < PrefsClass::kIsodoseLevels; ++level) {
        p.isodoseValues[size_t(level)] = -1.0 - level;
        p.isodoseColors[size_t(level)] = QColor(1, 2, level);
        p.isodoseEnable[size_t(level)] = false;
    }
    return p;
}

PrefsClass Defaults()
{
    PrefsClass p;
    p.Init();
    return p;
}

class PrefsTest : public ::testing::Test
{
protected:
    // Default isodose colours are read from the palette globals, which InitColors sets, so it must
    // run before any record is initialised.
    void SetUp() override { InitColors(); }
};

// The property tables are what the other tests trust to cover the record.
TEST_F(PrefsTest, TablesNameEverySeventyFiveProperties)
{
    // The count pins the tables at 75 names; the comparison proves that each scrambled value is
    // off its default, which the initialiser tests need in order to see a reset.
    EXPECT_EQ(AllProperties().size(), 75u);
    EXPECT_EQ(DifferingProperties(Scrambled(), Defaults()), AllProperties())
        << "the scrambled record must differ from the defaults everywhere";
}

TEST_F(PrefsTest, NewRecordIsEmptyWithSixteenBlankIsodoseLevels)
{
    const PrefsClass p;
    for (const auto &prop : kTexts)
        EXPECT_TRUE((p.*prop.member).isEmpty()) << prop.name;
    for (const auto &prop : kWholeNumbers)
        EXPECT_EQ(p.*prop.member, 0) << prop.name;
    for (const auto &prop : kFlags)
        EXPECT_FALSE(p.*prop.member) << prop.name;
    // ASSERT ends the test here if a list is not 16 long, so the loop below never indexes past its
    // end.
    ASSERT_EQ(p.isodoseValues.size(), 16u);
    ASSERT_EQ(p.isodoseColors.size(), 16u);
    ASSERT_EQ(p.isodoseEnable.size(), 16u);
    for (size_t i = 0; i < 16; ++i) {
        EXPECT_EQ(p.isodoseValues[i], 0.0) << i;
        EXPECT_EQ(p.isodoseColors[i], QColor(0, 0, 0)) << i;
        EXPECT_FALSE(p.isodoseEnable[i]) << i;
    }
}

// --- Initialisers -------------------------------------------------------------------------

struct Group
{
    const char *initialiser;
    // A pointer to a member function, called as (p.*init)().
    void (PrefsClass::*init)();
    // The properties this initialiser must reset, given as names so they can be matched against
    // the set DifferingProperties returns.
    std::vector<const char *> properties;
};

const std::vector<Group> &Groups()
{
    // A function-local static, built once on first call, so the parameterised suite and
    // GroupsPartitionTheRecord see the same list.
    static const std::vector<Group> groups = {
        {"InitPrintSettings",
         &PrefsClass::InitPrintSettings,
         {"topMargin", "leftMargin", "bottomMargin", "rightMargin"}},
        {"InitDatabaseSettings",
         &PrefsClass::InitDatabaseSettings,
         {"databaseHost", "databasePort", "databaseUsername", "databasePassword", "databaseTimeOut",
          "databaseFile", "databaseName", "databaseLocation", "saveLocalPatient"}},
        {"InitSMTPSettings",
         &PrefsClass::InitSMTPSettings,
         {"smtpPort", "smtpServer", "smtpUsername", "smtpPassword", "smtpAuthenticate"}},
        {"InitLocalizationSettings",
         &PrefsClass::InitLocalizationSettings,
         {"clinicName", "billingCode", "beamDataFolder", "patientFolder", "checkForUpdates",
          "updatesTimeout", "autoDelete", "autoDeleteDays", "recentPatientLimit"}},
        {"InitLinacSettings",
         &PrefsClass::InitLinacSettings,
         {"jawX1name", "jawX2name", "jawY2name", "jawY1name", "jawXname", "jawYname", "wedgeX1name",
          "wedgeX2name", "wedgeY1name", "wedgeY2name", "proximity", "showAltNames"}},
        {"InitIsodoseSettings",
         &PrefsClass::InitIsodoseSettings,
         {"isodoseColors", "isodoseValues", "isodoseEnable"}},
        {"InitNetworkSettings", &PrefsClass::InitNetworkSettings, {"showFTPStatus", "FTPtimeout"}},
        {"InitPinnacleSettings",
         &PrefsClass::InitPinnacleSettings,
         {"pinnacleAddress", "pinnacleLogin", "pinnaclePassword", "pinnaclePath",
          "pinnacleInstitution", "pinnacleInstitutionFilename", "pinnaclePatient",
          "pinnaclePatientFilename", "pinnaclePlan", "pinnaclePlanTrialFilename",
          "pinnaclePlanSetupFilename", "pinnaclePlanInfoFilename"}},
        {"InitStartupSettings",
         &PrefsClass::InitStartupSettings,
         {"defaultUnit", "defaultPBeam", "defaultEBeam", "defaultRate", "unusedName", "gantryAngle",
          "collimatorAngle", "tableAngle", "RxDose"}},
        {"InitDoctors", &PrefsClass::InitDoctors, {"doctorsSQL"}},
        {"InitResidents", &PrefsClass::InitResidents, {"residentsSQL"}},
        {"InitPlanners", &PrefsClass::InitPlanners, {"plannersSQL"}},
        {"InitFieldLabels", &PrefsClass::InitFieldLabels, {"fieldLabelsSQL"}},
        // Same effect as InitIsodoseSettings, but not part of Init.
        {"InitIsodoses",
         &PrefsClass::InitIsodoses,
         {"isodoseColors", "isodoseValues", "isodoseEnable"}},
    };
    return groups;
}

// Belong to no initialiser: Init leaves them as they are.
const std::set<std::string> kUngrouped = {"physicistsSQL", "emailEnable", "emailFromAddress",
                                          "emailSubject", "emailTime"};

class PrefsInitialiser : public ::testing::TestWithParam<Group>
{
protected:
    void SetUp() override { InitColors(); }
};

TEST_P(PrefsInitialiser, ResetsItsOwnGroupToDefaultsAndNothingElse)
{
    const Group &g = GetParam();
    const std::set<std::string> own(g.properties.begin(), g.properties.end());
    PrefsClass p = Scrambled();
    (p.*g.init)();

    // Exactly its own group must change from the scrambled record: a name missing here was not
    // reset, and an extra name was touched although it belongs to no part of this group.
    EXPECT_EQ(DifferingProperties(p, Scrambled()), own) << g.initialiser << " changed";
    std::set<std::string> notDefault;
    // Of its own properties, none may still differ from the defaults; differences outside the
    // group are expected, since those stay scrambled.
    const std::set<std::string> differ = DifferingProperties(p, Defaults());
    std::set_intersection(differ.begin(), differ.end(), own.begin(), own.end(),
                          std::inserter(notDefault, notDefault.begin()));
    EXPECT_TRUE(notDefault.empty()) << g.initialiser << " left off default: " << Joined(notDefault);
}

INSTANTIATE_TEST_SUITE_P(Groups, PrefsInitialiser, ::testing::ValuesIn(Groups()),
                         [](const ::testing::TestParamInfo<Group> &info) {
                             // Names each instance after its initialiser, for example
                             // Groups/PrefsInitialiser.ResetsItsOwnGroupToDefaultsAndNothingElse/InitPrintSettings.
                             return std::string(info.param.initialiser);
                         });

// The groups, version and the ungrouped properties cover the record, each property once.
TEST_F(PrefsTest, GroupsPartitionTheRecord)
{
    // A multiset keeps duplicates, so a property listed by two groups pushes the size above 75
    // instead of vanishing into the set.
    std::multiset<std::string> seen(kUngrouped.begin(), kUngrouped.end());
    // version belongs to no group; Init sets it directly.
    seen.insert("version");
    for (const Group &g : Groups())
        if (std::string(g.initialiser) != "InitIsodoses")
            seen.insert(g.properties.begin(), g.properties.end());
    EXPECT_EQ(seen.size(), 75u);
    EXPECT_EQ(std::set<std::string>(seen.begin(), seen.end()), AllProperties());
}

TEST_F(PrefsTest, InitResetsEveryGroupAndKeepsUngroupedProperties)
{
    PrefsClass p = Scrambled();
    p.Init();
    EXPECT_EQ(p.version, PrefsClass::RunningVersionNumber());
    // Against Defaults only the five ungrouped properties differ; version matches because
    // Defaults() also ran Init.
    EXPECT_EQ(DifferingProperties(p, Defaults()), kUngrouped);
    EXPECT_EQ(DifferingProperties(p, Scrambled()), [] {
        std::set<std::string> changed = AllProperties();
        for (const auto &n : kUngrouped)
            changed.erase(n);
        return changed;
    }()) << "Init must reset every grouped property";
}

struct VersionCase
{
    AppVersion appVersion;
    int32_t expected;
};

TEST_F(PrefsTest, VersionNumberCombinesMajorMinorBugFix)
{
    // In these cases the result is major * 100 + minor * 10 + bugFix from the first three values,
    // and the fourth value never changes it: {2, 1, 5, 3} gives 200 + 10 + 5 = 215.
    const VersionCase cases[] = {
        {{1, 1, 2, 3}, 112},
        {{1, 2, 3, 0}, 123},
        {{2, 1, 5, 3}, 215},
        {{0, 1, 0, 0}, 10},
    };
    for (const auto &c : cases)
        EXPECT_EQ(PrefsClass::VersionNumber(c.appVersion), c.expected) << c.expected;
}

TEST_F(PrefsTest, InitTakesTheRunningVersionWhateverWasThere)
{
    PrefsClass p;
    p.version = 999;
    p.Init();
    const AppVersion v = CurrentAppVersion();
    // The expectation is computed from CurrentAppVersion by the same formula, so the test follows
    // whatever version is running.
    EXPECT_EQ(p.version, v.major * 100 + v.minor * 10 + v.bugFix);
}

// --- Defaults -----------------------------------------------------------------------------

struct IsodoseCase
{
    int level;
    double value;
    int red, green, blue;
};

class PrefsIsodoseDefault : public ::testing::TestWithParam<IsodoseCase>
{
protected:
    void SetUp() override { InitColors(); }
};

TEST_P(PrefsIsodoseDefault, LevelHasItsValueAndColourAndIsShown)
{
    const IsodoseCase &c = GetParam();
    const PrefsClass p = Defaults();
    const size_t i = size_t(c.level);
    // at() throws on a short list, and gtest reports the exception as a failure instead of reading
    // out of range.
    EXPECT_DOUBLE_EQ(p.isodoseValues.at(i), c.value);
    EXPECT_EQ(p.isodoseColors.at(i), QColor(c.red, c.green, c.blue));
    EXPECT_TRUE(p.isodoseEnable.at(i));
}

// Colours are those of the palette globals, level 0 bright red down to level 15 black.
INSTANTIATE_TEST_SUITE_P(
    Levels, PrefsIsodoseDefault,
    ::testing::Values(IsodoseCase{0, 0.95, 255, 64, 64}, IsodoseCase{1, 0.9, 255, 127, 0},
                      IsodoseCase{2, 0.8, 255, 255, 0}, IsodoseCase{3, 0.7, 64, 255, 64},
                      IsodoseCase{4, 0.6, 128, 255, 128}, IsodoseCase{5, 0.5, 128, 255, 128},
                      IsodoseCase{6, 0.4, 0, 255, 255}, IsodoseCase{7, 0.3, 64, 64, 255},
                      IsodoseCase{8, 0.2, 96, 150, 255}, IsodoseCase{9, 0.1, 255, 128, 255},
                      IsodoseCase{10, 0.07, 128, 128, 32}, IsodoseCase{11, 0.05, 255, 240, 240},
                      IsodoseCase{12, 0.03, 240, 255, 240}, IsodoseCase{13, 0.02, 224, 240, 255},
                      IsodoseCase{14, 0.01, 224, 224, 255}, IsodoseCase{15, 0.001, 0, 0, 0}));

TEST_F(PrefsTest, IsodoseColoursAreCopiedFromTheGlobalsNotShared)
{
    PrefsClass p;
    p.InitIsodoseSettings();
    // Changing the global after the settings were made must not reach the record, so the colour is
    // held by value. InitColors afterwards restores the palette for later tests, and it still runs
    // if the EXPECT fails, since EXPECT does not end the test.
    gOrangeC = QColor(1, 2, 3);
    EXPECT_EQ(p.isodoseColors[1], QColor(255, 127, 0));
    InitColors();
}

TEST_F(PrefsTest, InitIsodosesEqualsInitIsodoseSettingsAndRepeatsHarmlessly)
{
    PrefsClass a = Scrambled();
    PrefsClass b = Scrambled();
    // Both records start from the same scrambled values, so equal results mean the two
    // initialisers set the same fields to the same values; calling them again then changes nothing
    // further.
    a.InitIsodoses();
    b.InitIsodoseSettings();
    EXPECT_TRUE(a == b);
    a.InitIsodoses();
    b.InitIsodoseSettings();
    b.InitIsodoseSettings();
    EXPECT_TRUE(a == b);
    // The property tables repeat the check so that a failure names the differing property, which
    // == alone cannot do.
    EXPECT_TRUE(DifferingProperties(a, b).empty()) << Joined(DifferingProperties(a, b));
}

// Code elsewhere may resize the public lists; the defaults bring back all 16 levels rather
// than writing past the end.
TEST_F(PrefsTest, InitIsodoseSettingsRestoresShortenedLists)
{
    PrefsClass p;
    // Each list gets a different wrong length: 3, 0 and 40.
    p.isodoseValues.resize(3);
    p.isodoseColors.clear();
    p.isodoseEnable.resize(40, false);
    p.InitIsodoseSettings();
    EXPECT_EQ(DifferingProperties(p, Defaults()).count("isodoseValues"), 0u);
    EXPECT_EQ(DifferingProperties(p, Defaults()).count("isodoseColors"), 0u);
    EXPECT_EQ(DifferingProperties(p, Defaults()).count("isodoseEnable"), 0u);
    // The 40-long enable list is cut back to 16, not merely overwritten in its first 16 places.
    EXPECT_EQ(p.isodoseEnable.size(), 16u);
}

struct TextDefault
{
    const char *name;
    QString PrefsClass::*member;
    const char *expected;
};

TEST_F(PrefsTest, NamesDefaultToNoneAndTheUsualJawAndWedgeLabels)
{
    const TextDefault cases[] = {
        // Startup: new and cleared fields get no unit, beam or rate.
        {"defaultUnit", &PrefsClass::defaultUnit, "none"},
        {"defaultPBeam", &PrefsClass::defaultPBeam, "none"},
        {"defaultEBeam", &PrefsClass::defaultEBeam, "none"},
        {"defaultRate", &PrefsClass::defaultRate, "none"},
        {"unusedName", &PrefsClass::unusedName, "none"},
        // Jaw and wedge-orientation labels used when a beam has none.
        {"jawX1name", &PrefsClass::jawX1name, "X1"},
        {"jawX2name", &PrefsClass::jawX2name, "X2"},
        {"jawY2name", &PrefsClass::jawY2name, "Y2"},
        {"jawY1name", &PrefsClass::jawY1name, "Y1"},
        {"jawXname", &PrefsClass::jawXname, "X"},
        {"jawYname", &PrefsClass::jawYname, "Y"},
        {"wedgeX1name", &PrefsClass::wedgeX1name, "Left"},
        {"wedgeX2name", &PrefsClass::wedgeX2name, "Right"},
        {"wedgeY1name", &PrefsClass::wedgeY1name, "In"},
        {"wedgeY2name", &PrefsClass::wedgeY2name, "Out"},
        // Empty folders and files select the program's defaults.
        {"beamDataFolder", &PrefsClass::beamDataFolder, ""},
        {"patientFolder", &PrefsClass::patientFolder, ""},
        {"databaseFile", &PrefsClass::databaseFile, ""},
        {"databaseName", &PrefsClass::databaseName, ""},
        {"clinicName", &PrefsClass::clinicName, ""},
        {"billingCode", &PrefsClass::billingCode, "77300"},
        {"databaseHost", &PrefsClass::databaseHost, "127.0.0.1"},
        {"databasePort", &PrefsClass::databasePort, "4430"},
        {"databaseTimeOut", &PrefsClass::databaseTimeOut, "15"},
        {"smtpPort", &PrefsClass::smtpPort, "25"},
        // Planning-server paths: the import appends folder names to pinnaclePath.
        {"pinnaclePath", &PrefsClass::pinnaclePath, "../../PrimaryPatientData/NewPatients/"},
        {"pinnacleInstitution", &PrefsClass::pinnacleInstitution, "Institution_0"},
        {"pinnacleInstitutionFilename", &PrefsClass::pinnacleInstitutionFilename, "Institution"},
        {"pinnaclePatient", &PrefsClass::pinnaclePatient, "/"},
        {"pinnaclePatientFilename", &PrefsClass::pinnaclePatientFilename, "Patient"},
        {"pinnaclePlan", &PrefsClass::pinnaclePlan, "Plan_"},
        {"pinnaclePlanTrialFilename", &PrefsClass::pinnaclePlanTrialFilename, "plan.Trial"},
        {"pinnaclePlanSetupFilename", &PrefsClass::pinnaclePlanSetupFilename, "plan.PatientSetup"},
        {"pinnaclePlanInfoFilename", &PrefsClass::pinnaclePlanInfoFilename, "plan.PlanInfo"},
    };
    const PrefsClass p = Defaults();
    for (const auto &c : cases)
        EXPECT_EQ(Std(p.*c.member), c.expected) << c.name;
}

TEST_F(PrefsTest, NumbersDefaultToTheClinicalStartingValues)
{
    const PrefsClass p = Defaults();
    // Prescription 180 cGy; gantry and collimator at 180 degrees, table at 0.
    EXPECT_DOUBLE_EQ(p.RxDose, 180.0);
    EXPECT_EQ(p.gantryAngle, 180);
    EXPECT_EQ(p.collimatorAngle, 180);
    EXPECT_EQ(p.tableAngle, 0);
    // Margins 0.5 cm on every side; proximity warning within 1.5 cm.
    for (double margin : {p.leftMargin, p.rightMargin, p.topMargin, p.bottomMargin})
        EXPECT_DOUBLE_EQ(margin, 0.5);
    EXPECT_DOUBLE_EQ(p.proximity, 1.5);
    EXPECT_EQ(p.autoDeleteDays, 60);
    EXPECT_EQ(p.updatesTimeout, 30);
    EXPECT_EQ(p.recentPatientLimit, 20);
    EXPECT_EQ(p.FTPtimeout, 15);
    EXPECT_EQ(p.databaseLocation, 0);
    // Off by default: nothing is deleted, checked or stored in the database unasked.
    for (const auto &prop : kFlags)
        EXPECT_FALSE(p.*prop.member) << prop.name;
}

// The built-in accounts become setting defaults; the tests compare without printing them.
TEST_F(PrefsTest, BuiltInAccountsAreDefaultsWithPasswordSameAsLogin)
{
    const PrefsClass p = Defaults();
    EXPECT_FALSE(p.databasePassword.isEmpty());
    EXPECT_TRUE(p.databasePassword == p.databaseUsername);
    EXPECT_FALSE(p.pinnaclePassword.isEmpty());
    EXPECT_TRUE(p.pinnaclePassword == p.pinnacleLogin);
    // No planning server is assumed until the user enters one.
    EXPECT_TRUE(p.pinnacleAddress.isEmpty());
    EXPECT_FALSE(p.smtpServer.isEmpty());
    EXPECT_TRUE(p.smtpUsername.isEmpty());
    EXPECT_TRUE(p.smtpPassword.isEmpty());
}

// --- Copy ---------------------------------------------------------------------------------

TEST_F(PrefsTest, CopyMakesEveryPropertyEqualToTheSource)
{
    const PrefsClass source = Scrambled();
    // The copy starts from the defaults, so every property must move to the scrambled source's
    // value for the test to pass.
    PrefsClass copy = Defaults();
    copy.Copy(source);
    EXPECT_TRUE(DifferingProperties(copy, source).empty())
        << Joined(DifferingProperties(copy, source));
    EXPECT_TRUE(copy == source);
    EXPECT_TRUE(source == Scrambled()) << "the source must not change";
}

TEST_F(PrefsTest, CopyIsIndependentOfItsSource)
{
    PrefsClass source = Defaults();
    PrefsClass copy;
    // Copy into a fresh record; after it the isodose lists must be separate storage, checked in
    // both directions below.
    copy.Copy(source);

    copy.isodoseValues[3] = 0.33;
    copy.isodoseColors[3] = QColor(9, 9, 9);
    copy.isodoseEnable[3] = false;
    // Growing the copy's list must not change the source's length either.
    copy.isodoseValues.push_back(0.5);
    EXPECT_TRUE(source == Defaults()) << Joined(DifferingProperties(source, Defaults()));

    const PrefsClass copyBefore = copy;
    source.isodoseValues[0] = 0.99;
    source.isodoseColors[0] = QColor(1, 1, 1);
    source.isodoseEnable[0] = false;
    EXPECT_TRUE(copy == copyBefore);
}

// The preferences window keeps a copy when it opens and copies it back on Cancel.
TEST_F(PrefsTest, CopyBackRestoresEverySettingChangedInBetween)
{
    PrefsClass prefs = Scrambled();
    PrefsClass saved;
    // Init before Copy shows that Copy overwrites every value Init put there.
    saved.Init();
    saved.Copy(prefs);

    // Init changes every grouped property, and the lines below change more, including
    // physicistsSQL, which Init leaves as it is; copying back must undo all of it.
    prefs.Init();
    prefs.showAltNames = false;
    prefs.fieldLabelsSQL = false;
    prefs.smtpServer = QStringLiteral("changed");
    prefs.physicistsSQL = false;
    prefs.isodoseValues[12] = 0.5;

    prefs.Copy(saved);
    EXPECT_TRUE(DifferingProperties(prefs, Scrambled()).empty())
        << Joined(DifferingProperties(prefs, Scrambled()));
}

TEST_F(PrefsTest, CopyOntoItselfChangesNothing)
{
    PrefsClass p = Scrambled();
    // The record passed in is also the one written, so Copy must not clear a field before reading
    // it.
    p.Copy(p);
    EXPECT_TRUE(p == Scrambled());
}

} // namespace
