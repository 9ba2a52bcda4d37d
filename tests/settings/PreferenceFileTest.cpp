#include "settings/PreferenceFile.h"
#include "core/SettingsState.h"

#include "CountingSecretStore.h"
#include "SettingsSandbox.h"
#include "platform/BigEndianStream.h"

#include <QByteArrayList>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cmath>
#include <deque>
#include <functional>
#include <limits>

namespace {

// The contents of a preference file, as the layout lists them, with the default record's values.
struct FileValues
{
    int32_t version = 120; // Tarsel 1.2.0: 1 * 100 + 2 * 10 + 0
    // Margins and proximity in whole hundredths of a cm: 0.5 cm is 50, 1.5 cm is 150.
    int32_t left = 50, top = 50, right = 50, bottom = 50, proximity = 150;
    int32_t gantry = 180, collimator = 180, table = 0;
    int32_t recentPatientLimit = 20, updatesTimeout = 30, autoDeleteDays = 60, ftpTimeout = 15;
    double rxDose = 180.0;
    // showFTPStatus, doctorsSQL, residentsSQL, plannersSQL, physicistsSQL, fieldLabelsSQL,
    // autoDelete, checkForUpdates; then showAltNames (files above version 115 only).
    bool flags[8] = {false, false, false, false, false, false, false, false};
    bool showAltNames = false;
    bool withAltNames = true;
    // The reserved "none" and the 32 strings in file order.
    QByteArrayList strings = {"none",
                              "none",
                              "none",
                              "none",
                              "none",
                              "X1",
                              "X2",
                              "Y2",
                              "Y1",
                              "X",
                              "Y",
                              "77300",
                              "Left",
                              "Right",
                              "In",
                              "Out",
                              "", // beamDataFolder
                              "", // pinnacleAddress: none assumed
                              "k7qwz",
                              "", // pinnaclePassword: never written in clear
                              "../../PrimaryPatientData/NewPatients/",
                              "Institution_0",
                              "Institution",
                              "Plan_",
                              "plan.Trial",
                              "/",
                              "Patient",
                              "plan.PatientSetup",
                              "plan.PlanInfo",
                              "",  // patientFolder
                              "",  // databaseFile
                              "",  // databaseName
                              ""}; // clinicName
    // The default isodose levels with the RGB of their colour globals.
    struct Level
    {
        bool on;
        int32_t r, g, b;
        double value;
    };
    std::vector<Level> levels = {
        {true, 255, 64, 64, 0.95},   {true, 255, 127, 0, 0.9},    {true, 255, 255, 0, 0.8},
        {true, 64, 255, 64, 0.7},    {true, 128, 255, 128, 0.6},  {true, 128, 255, 128, 0.5},
        {true, 0, 255, 255, 0.4},    {true, 64, 64, 255, 0.3},    {true, 96, 150, 255, 0.2},
        {true, 255, 128, 255, 0.1},  {true, 128, 128, 32, 0.07},  {true, 255, 240, 240, 0.05},
        {true, 240, 255, 240, 0.03}, {true, 224, 240, 255, 0.02}, {true, 224, 224, 255, 0.01},
        {true, 0, 0, 0, 0.001}};

    QByteArray Bytes() const
    {
        ExpectedBytes e;
        e.Int32(version);
        for (int i = 0; i < 4; ++i)
            e.Int32(0);
        for (int32_t v : {left, top, right, bottom, proximity, gantry, collimator, table})
            e.Int32(v);
        for (int i = 0; i < 7; ++i)
            e.Int32(0);
        for (int32_t v : {recentPatientLimit, updatesTimeout, autoDeleteDays, ftpTimeout})
            e.Int32(v);
        for (double v : {0.0, 0.0, rxDose, 0.0, 0.0, 0.0, 0.0, 0.0})
            e.Double(v);
        for (bool f : flags)
            e.Flag(f);
        if (withAltNames) {
            e.Flag(showAltNames);
            for (int i = 0; i < 7; ++i)
                e.Flag(false);
        }
        for (const QByteArray &s : strings)
            e.PString(s);
        for (const Level &l : levels) {
            e.Flag(l.on);
            e.Int32(l.r);
            e.Int32(l.g);
            e.Int32(l.b);
            e.Double(l.value);
        }
        return e.bytes;
    }
};

class PreferenceFile : public SettingsSandbox
{
};

TEST_F(PreferenceFile, DefaultFileHasTheLayoutsBytes)
{
    ASSERT_TRUE(SavePreferences(false));
    const QByteArray bytes = ReadBytes("VekPrefs");
    EXPECT_EQ(bytes, FileValues().Bytes());
    // 176 fixed bytes; the strings: 33 length bytes and 168 of text (5 "none" 20, X1 X2 Y2 Y1
    // 8, X Y 2, 77300 5, Left Right In Out 14, k7qwz 5, the server path 37, Institution_0 13,
    // Institution 11, Plan_ 5, plan.Trial 10, / 1, Patient 7, plan.PatientSetup 17,
    // plan.PlanInfo 13); 16 isodose records of 21 bytes, 336.
    EXPECT_EQ(bytes.size(), 176 + 33 + 168 + 336);
    // Spot checks by offset: version 120 = 0x78; RxDose 180.0 = 0x4066800000000000; the
    // strings start at 176 with the reserved "none".
    EXPECT_EQ(bytes.mid(0, 4), QByteArray::fromHex("00000078"));
    EXPECT_EQ(bytes.mid(20, 4), QByteArray::fromHex("00000032"));
    EXPECT_EQ(bytes.mid(112, 8), QByteArray::fromHex("4066800000000000"));
    EXPECT_EQ(bytes.mid(176, 5), QByteArray("\x04none", 5));
    EXPECT_TRUE(answers->messages.empty());
}

TEST_F(PreferenceFile, MarginsAreRoundedToTheNearestHundredth)
{
    // 0.29 * 100 is 28.999999999999996 in doubles: truncating would store 28.
    gPrefs->leftMargin = 0.29;
    gPrefs->topMargin = 1.005; // 100.49999999999999 rounds to 100
    gPrefs->proximity = 0.57;  // 56.99999999999999 rounds to 57
    ASSERT_TRUE(SavePreferences(false));
    const QByteArray bytes = ReadBytes("VekPrefs");
    EXPECT_EQ(bytes.mid(20, 4), QByteArray::fromHex("0000001d")); // 29
    EXPECT_EQ(bytes.mid(24, 4), QByteArray::fromHex("00000064")); // 100
    EXPECT_EQ(bytes.mid(36, 4), QByteArray::fromHex("00000039")); // 57
    gPrefs->Init();
    ASSERT_TRUE(LoadPreferences());
    EXPECT_EQ(gPrefs->leftMargin, 0.29);
    EXPECT_EQ(gPrefs->proximity, 0.57);
}

TEST_F(PreferenceFile, EveryStoredPropertyComesBack)
{
    PrefsClass &w = *gPrefs;
    w.defaultUnit = "Linac 1";
    w.defaultPBeam = "6X";
    w.defaultEBeam = "9E";
    w.defaultRate = "600 MU/min";
    w.jawX1name = "A1";
    w.jawX2name = "A2";
    w.jawY2name = "B2";
    w.jawY1name = "B1";
    w.jawXname = "A";
    w.jawYname = "B";
    w.leftMargin = 0.25;
    w.rightMargin = 1.75;
    w.topMargin = 2.5;
    w.bottomMargin = 0.1;
    w.proximity = 0.8;
    w.gantryAngle = 90;
    w.collimatorAngle = 270;
    w.tableAngle = 15;
    w.wedgeX1name = "Heel A1";
    w.wedgeX2name = "Heel A2";
    w.wedgeY1name = "Heel B1";
    w.wedgeY2name = "Heel B2";
    w.RxDose = 212.5;
    for (size_t i = 0; i < 16; ++i) {
        w.isodoseColors[i] = QColor(int(i), int(2 * i), int(3 * i));
        w.isodoseValues[i] = 0.5 + 0.01 * double(i);
        w.isodoseEnable[i] = i % 3 == 0;
    }
    w.beamDataFolder = "/data/beams";
    w.pinnaclePath = "../plans/";
    w.pinnacleLogin = "planner";
    w.pinnaclePassword = "s3cret";
    w.pinnacleAddress = "planning.clinic.test";
    w.pinnacleInstitution = "Institution_7";
    w.pinnacleInstitutionFilename = "Inst";
    w.pinnaclePatientFilename = "Pat";
    w.pinnaclePatient = "/p";
    w.pinnaclePlan = "P_";
    w.pinnaclePlanTrialFilename = "t.Trial";
    w.pinnaclePlanSetupFilename = "t.Setup";
    w.pinnaclePlanInfoFilename = "t.Info";
    w.showFTPStatus = true;
    w.FTPtimeout = 42;
    w.doctorsSQL = true;
    w.plannersSQL = true;
    w.patientFolder = "/data/patients é";
    w.checkForUpdates = true;
    w.updatesTimeout = 7;
    w.autoDelete = true;
    w.autoDeleteDays = 90;
    w.billingCode = "77301";
    w.residentsSQL = true;
    w.clinicName = "Clinique du Lac — Radiothérapie";
    w.physicistsSQL = true;
    w.databaseFile = "/data/db.sqlite";
    w.databaseName = "Clinic";
    w.fieldLabelsSQL = true;
    w.showAltNames = true;
    w.recentPatientLimit = 12;
    // Not in the file: these must keep the reading record's values.
    w.unusedName = "scratch";
    w.databaseHost = "db.clinic.test";
    w.databaseLocation = 1;
    w.databasePassword = "dbpass";
    w.databasePort = "1";
    w.databaseTimeOut = "2";
    w.databaseUsername = "dbuser";
    w.saveLocalPatient = true;
    w.smtpAuthenticate = true;
    w.smtpPassword = "mailpass";
    w.smtpPort = "587";
    w.smtpServer = "mail.clinic.test";
    w.smtpUsername = "mailer";
    w.emailEnable = true;
    w.emailFromAddress = "a@clinic.test";
    w.emailSubject = "s";
    w.emailTime = 9;
    const PrefsClass written = w;
    ASSERT_TRUE(SavePreferences(false));
    EXPECT_FALSE(ReadBytes("VekPrefs").contains("s3cret"));

    gPrefs = std::make_shared<PrefsClass>();
    gPrefs->Init();
    PrefsClass expected = written;
    const PrefsClass fresh = *gPrefs;
    for (QString PrefsClass::*kept :
         {&PrefsClass::unusedName, &PrefsClass::databaseHost, &PrefsClass::databasePassword,
          &PrefsClass::databasePort, &PrefsClass::databaseTimeOut, &PrefsClass::databaseUsername,
          &PrefsClass::smtpPassword, &PrefsClass::smtpPort, &PrefsClass::smtpServer,
          &PrefsClass::smtpUsername, &PrefsClass::emailFromAddress, &PrefsClass::emailSubject})
        expected.*kept = fresh.*kept;
    for (bool PrefsClass::*kept :
         {&PrefsClass::saveLocalPatient, &PrefsClass::smtpAuthenticate, &PrefsClass::emailEnable})
        expected.*kept = fresh.*kept;
    expected.databaseLocation = fresh.databaseLocation;
    expected.emailTime = fresh.emailTime;
    expected.version = 120;

    ASSERT_TRUE(LoadPreferences());
    // The password comes back from the secret store, not from the file.
    EXPECT_EQ(PlanningServerPassword(), QString("s3cret"));
    EXPECT_EQ(gPrefs->clinicName, written.clinicName);
    EXPECT_EQ(gPrefs->databaseHost, fresh.databaseHost);
    EXPECT_TRUE(*gPrefs == expected);
}

TEST_F(PreferenceFile, PasswordIsKeptOutOfTheFileAndInTheSecretStore)
{
    gPrefs->pinnaclePassword = "p@ss";
    ASSERT_TRUE(SavePreferences(false));
    EXPECT_FALSE(ReadBytes("VekPrefs").contains("p@ss"));
    EXPECT_EQ(secrets->Retrieve(kPinnaclePasswordSecret), std::optional<QString>("p@ss"));

    // Without a stored secret the record keeps its password (the built-in default).
    SetSecretStore(std::make_shared<SessionSecretStore>());
    gPrefs->Init();
    ASSERT_TRUE(LoadPreferences());
    EXPECT_EQ(PlanningServerPassword(), QString("k7qwz"));
}

// Reading the preferences never asks the secret store (a keychain may take seconds to answer);
// the stored password is fetched once, when it is first needed, and no save ever puts the
// file's placeholder over it.
TEST_F(PreferenceFile, StoredPasswordIsFetchedOnlyWhenFirstNeeded)
{
    struct Case
    {
        const char *name;
        const char *clearSlot;    // the password slot of the file ("" as every save writes it)
        const char *stored;       // in the secret store before the start; nullptr: none
        const char *typed;        // set in the record after the read (the window's read-back)
        const char *expectedUsed; // what the login uses
        const char *storedAfter;  // in the secret store after a save; nullptr: none
    } cases[] = {
        // The stored password replaces the record's default.
        {"stored secret", "", "stored", nullptr, "stored", "stored"},
        // Nothing stored: the record keeps its own (here the built-in default), which no save
        // hands to the store.
        {"nothing stored", "", nullptr, nullptr, "k7qwz", nullptr},
        // An old file's clear password stands until a stored one replaces it...
        {"clear slot, stored secret", "old", "stored", nullptr, "stored", "stored"},
        // ... and is handed to the store by the next save when none is stored.
        {"clear slot, nothing stored", "old", nullptr, nullptr, "old", "old"},
        // A password typed since the read is newer than the stored one.
        {"typed after the read", "", "stored", "typed", "typed", "typed"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        FileValues file;
        file.strings[18] = "planner"; // a login unlike every password, for the file check
        file.strings[19] = c.clearSlot;
        WriteBytes("VekPrefs", file.Bytes());
        auto counting = std::make_shared<CountingSecretStore>();
        if (c.stored)
            counting->Store(kPinnaclePasswordSecret, c.stored);
        counting->stores = 0;
        SetSecretStore(secrets = counting);
        gPrefs->Init();

        ASSERT_TRUE(LoadPreferences());
        EXPECT_EQ(counting->retrieves, 0);
        if (c.typed)
            gPrefs->pinnaclePassword = c.typed;
        // The first use asks the store once (unless the password was typed meanwhile); later
        // uses answer the record's password.
        EXPECT_EQ(PlanningServerPassword(), QString(c.expectedUsed));
        EXPECT_EQ(PlanningServerPassword(), QString(c.expectedUsed));
        EXPECT_EQ(counting->retrieves, c.typed ? 0 : 1);
        EXPECT_EQ(counting->stores, 0);
        ASSERT_TRUE(SavePreferences(false));
        EXPECT_EQ(counting->Retrieve(kPinnaclePasswordSecret),
                  c.storedAfter ? std::optional<QString>(c.storedAfter) : std::nullopt);
        EXPECT_FALSE(ReadBytes("VekPrefs").contains(QByteArray(c.expectedUsed)));
    }
}

// Saving before anything needed the password puts the stored one back, never the placeholder
// the file left in the record; a password changed before the save is the one stored.
TEST_F(PreferenceFile, SaveBeforeAnyUseKeepsTheStoredPassword)
{
    WriteBytes("VekPrefs", FileValues().Bytes());
    for (const char *changed : {static_cast<const char *>(nullptr), "changed"}) {
        SCOPED_TRACE(changed ? changed : "unchanged");
        auto counting = std::make_shared<CountingSecretStore>();
        counting->Store(kPinnaclePasswordSecret, "stored");
        SetSecretStore(secrets = counting);
        gPrefs->Init();
        ASSERT_TRUE(LoadPreferences());
        if (changed)
            gPrefs->pinnaclePassword = changed;
        gPrefs->clinicName = "Clinic";

        ASSERT_TRUE(SavePreferences(false));
        const QString expected = changed ? changed : "stored";
        EXPECT_EQ(counting->Retrieve(kPinnaclePasswordSecret), std::optional<QString>(expected));
        EXPECT_EQ(gPrefs->pinnaclePassword, expected);
    }
}

// Only a password the user gave replaces the one the secret store keeps: typed, or held in clear
// by the preference file read. The built-in password (the defaults, a start without a readable
// file) and the password read from the store never go to it, so a save keeps the stored one.
// Before, every save handed the record's password to the store, the built-in one included.
TEST_F(PreferenceFile, OnlyAPasswordTheUserGaveReplacesTheStoredOne)
{
    FileValues defaultFile;
    FileValues clearFile;
    clearFile.strings[18] = "planner";
    clearFile.strings[19] = "clear";
    const QByteArray damaged("\x00\x0BVek Prefs!!\x00\x00", 15);
    struct Case
    {
        const char *name;
        const QByteArray *file;  // the preference file at the start; nullptr: none
        const char *stored;      // in the secret store before the start; nullptr: none
        const char *typed;       // typed after the start; nullptr: nothing typed
        const char *storedAfter; // in the store after Save; nullptr: none
        const char *usedLogin;   // what the login uses after the save
        int stores;              // passwords the save handed to the store
    };
    const QByteArray defaults = defaultFile.Bytes();
    const QByteArray clear = clearFile.Bytes();
    const Case cases[] = {
        {"no file, stored", nullptr, "stored", nullptr, "stored", "stored", 0},
        {"no file, nothing stored", nullptr, nullptr, nullptr, nullptr, "k7qwz", 0},
        {"refused file, stored", &damaged, "stored", nullptr, "stored", "stored", 0},
        {"refused file, nothing stored", &damaged, nullptr, nullptr, nullptr, "k7qwz", 0},
        {"file, stored", &defaults, "stored", nullptr, "stored", "stored", 0},
        {"file, nothing stored", &defaults, nullptr, nullptr, nullptr, "k7qwz", 0},
        {"no file, typed", nullptr, "stored", "typed", "typed", "typed", 1},
        // The built-in password typed is the user's: it replaces the stored one.
        {"no file, built-in typed", nullptr, "stored", "k7qwz", "k7qwz", "k7qwz", 1},
        {"refused file, typed", &damaged, nullptr, "typed", "typed", "typed", 1},
        {"clear slot, nothing stored", &clear, nullptr, nullptr, "clear", "clear", 1},
        {"clear slot, stored", &clear, "stored", nullptr, "stored", "stored", 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(PrefsPath("VekPrefs"));
        if (c.file)
            WriteBytes("VekPrefs", *c.file);
        auto counting = std::make_shared<CountingSecretStore>();
        if (c.stored)
            counting->Store(kPinnaclePasswordSecret, c.stored);
        counting->stores = 0;
        SetSecretStore(secrets = counting);
        // A start: fresh defaults, then the file (the start works on the defaults without one).
        gPrefs = std::make_shared<PrefsClass>();
        gPrefs->Init();
        if (!LoadPreferences())
            gPrefs->Init();
        EXPECT_EQ(counting->retrieves, 0);
        if (c.typed) {
            gPrefs->SetPinnaclePassword(c.typed, PrefsClass::SecretOrigin::kTyped);
            // What was typed is used as typed, the built-in password too, before any save.
            EXPECT_EQ(PlanningServerPassword(), QString(c.typed));
        }

        // The save asks before writing over a refused file: Replace.
        answers->questions.clear();
        answers->questionAnswers = {1};
        ASSERT_TRUE(SavePreferences(false));
        EXPECT_EQ(answers->questions.size(), c.file == &damaged ? 1u : 0u);
        EXPECT_EQ(counting->Retrieve(kPinnaclePasswordSecret),
                  c.storedAfter ? std::optional<QString>(c.storedAfter) : std::nullopt);
        EXPECT_EQ(PlanningServerPassword(), QString(c.usedLogin));
        EXPECT_EQ(counting->stores, c.stores);
    }
}

// A record that replaced the live one after the read awaits no stored password: its own is
// used and the store is not asked.
TEST_F(PreferenceFile, ReplacedRecordAwaitsNoStoredPassword)
{
    WriteBytes("VekPrefs", FileValues().Bytes());
    auto counting = std::make_shared<CountingSecretStore>();
    counting->Store(kPinnaclePasswordSecret, "stored");
    SetSecretStore(secrets = counting);
    ASSERT_TRUE(LoadPreferences());
    gPrefs = std::make_shared<PrefsClass>();
    gPrefs->Init();
    EXPECT_EQ(PlanningServerPassword(), QString("k7qwz"));
    EXPECT_EQ(counting->retrieves, 0);
}

// A text of 255 bytes is kept whole; a longer one is never cut (it would come back as another
// name or path): the save is refused with a message naming it, and the file keeps what it had.
TEST_F(PreferenceFile, LongTextsAreKeptWholeOrRefused)
{
    gPrefs->clinicName = QString(255, u'a');
    ASSERT_TRUE(SavePreferences(false));
    const QByteArray stored = ReadBytes("VekPrefs");
    gPrefs->clinicName.clear();
    ASSERT_TRUE(LoadPreferences());
    EXPECT_EQ(gPrefs->clinicName, QString(255, u'a'));
    // The strings after the clinic name's are the isodose records, read in their place.
    EXPECT_EQ(gPrefs->isodoseValues[15], 0.001);

    // é is two bytes in UTF-8: 128 of them are 256 bytes.
    for (const QString &clinic : {QString(256, u'a'), QString(128, QChar(0xE9))}) {
        answers->messages.clear();
        gPrefs->clinicName = clinic;
        EXPECT_FALSE(SavePreferences(false));
        EXPECT_EQ(ReadBytes("VekPrefs"), stored);
        ASSERT_EQ(answers->messages.size(), 1u);
        EXPECT_EQ(answers->messages[0].text,
                  QStringLiteral("The preferences were not stored: Clinic is too long."));
    }
}

// Every text the file keeps is refused when too long, each named as the window names it; the
// planning-server password, which the file does not keep, is not.
TEST_F(PreferenceFile, EveryStoredTextTooLongIsRefusedByName)
{
    const struct
    {
        QString PrefsClass::*text;
        const char *name;
    } texts[] = {
        {&PrefsClass::defaultUnit, "Startup machine"},
        {&PrefsClass::defaultPBeam, "Startup photon beam"},
        {&PrefsClass::defaultEBeam, "Startup electron beam"},
        {&PrefsClass::defaultRate, "Startup dose rate"},
        {&PrefsClass::jawX1name, "Jaw name X1"},
        {&PrefsClass::jawX2name, "Jaw name X2"},
        {&PrefsClass::jawY2name, "Jaw name Y2"},
        {&PrefsClass::jawY1name, "Jaw name Y1"},
        {&PrefsClass::jawXname, "Jaw name X"},
        {&PrefsClass::jawYname, "Jaw name Y"},
        {&PrefsClass::billingCode, "Billing code"},
        {&PrefsClass::wedgeX1name, "Heel orientation X1"},
        {&PrefsClass::wedgeX2name, "Heel orientation X2"},
        {&PrefsClass::wedgeY1name, "Heel orientation Y1"},
        {&PrefsClass::wedgeY2name, "Heel orientation Y2"},
        {&PrefsClass::beamDataFolder, "Beam data folder"},
        {&PrefsClass::pinnacleAddress, "Planning server IP address"},
        {&PrefsClass::pinnacleLogin, "Planning server login"},
        {&PrefsClass::pinnaclePath, "Planning server path"},
        {&PrefsClass::pinnacleInstitution, "Planning server institution"},
        {&PrefsClass::pinnacleInstitutionFilename, "Planning server institution filename"},
        {&PrefsClass::pinnaclePlan, "Planning server plan"},
        {&PrefsClass::pinnaclePlanTrialFilename, "Planning server plan trial filename"},
        {&PrefsClass::pinnaclePatient, "Planning server patient"},
        {&PrefsClass::pinnaclePatientFilename, "Planning server patient filename"},
        {&PrefsClass::pinnaclePlanSetupFilename, "Planning server plan setup filename"},
        {&PrefsClass::pinnaclePlanInfoFilename, "Planning server plan info filename"},
        {&PrefsClass::patientFolder, "Patients folder"},
        {&PrefsClass::databaseFile, "Local database file"},
        {&PrefsClass::databaseName, "Remote database"},
        {&PrefsClass::clinicName, "Clinic"},
    };
    ASSERT_TRUE(SavePreferences(false));
    const QByteArray stored = ReadBytes("VekPrefs");
    const PrefsClass defaults = *gPrefs;
    for (const auto &entry : texts) {
        SCOPED_TRACE(entry.name);
        answers->messages.clear();
        (*gPrefs).*entry.text = QString(256, u'p');
        EXPECT_EQ(OverlongPreferenceTexts(*gPrefs), QStringList{entry.name});
        EXPECT_FALSE(SavePreferences(false));
        EXPECT_EQ(ReadBytes("VekPrefs"), stored);
        ASSERT_EQ(answers->messages.size(), 1u);
        EXPECT_TRUE(answers->messages[0].text.contains(QString::fromLatin1(entry.name)));
        *gPrefs = defaults;
    }
    // Every other text of the record: nothing refused.
    gPrefs->pinnaclePassword = QString(300, u'p');
    EXPECT_TRUE(OverlongPreferenceTexts(*gPrefs).isEmpty());
}

// What the record would put in a preference file; Write stamps the running version, so the
// version itself is compared apart.
QByteArray FileImage(PrefsClass record)
{
    BigEndianWriter stream;
    record.Write(stream);
    return stream.Bytes();
}

// The record after a refused file is the record before it, property by property and byte by byte.
void ExpectUnchanged(const PrefsClass &before, const PrefsClass &after)
{
    EXPECT_TRUE(after == before);
    EXPECT_EQ(after.version, before.version);
    EXPECT_EQ(FileImage(after), FileImage(before));
}

struct ReadCase
{
    const char *name;
    std::function<void(FileValues &)> edit;
    bool loaded;
    std::function<void(const PrefsClass &before, const PrefsClass &after)> check;
};

const ReadCase kReadCases[] = {
    // A newer program may have moved values this layout would read into the wrong settings.
    {"NewerVersionIsRefused", [](FileValues &f) { f.version = 134; }, false, ExpectUnchanged},
    {"Version115HasNoAltNamesBlock",
     [](FileValues &f) {
         f.version = 115;
         f.withAltNames = false;
         f.strings[1] = "Old Linac";
     },
     true,
     [](const PrefsClass &b, const PrefsClass &a) {
         EXPECT_EQ(a.version, 115);
         EXPECT_EQ(a.showAltNames, b.showAltNames);
         EXPECT_EQ(a.defaultUnit, QString("Old Linac"));
         EXPECT_EQ(a.isodoseValues[15], 0.001);
     }},
    {"LimitsBelowOneAreCorrected",
     [](FileValues &f) {
         f.recentPatientLimit = 0;
         f.updatesTimeout = -3;
         f.autoDeleteDays = 0;
     },
     true,
     [](const PrefsClass &, const PrefsClass &a) {
         EXPECT_EQ(a.recentPatientLimit, 5);
         EXPECT_EQ(a.updatesTimeout, 10);
         EXPECT_EQ(a.autoDeleteDays, 60);
     }},
    {"FolderNoneInAnyCaseBecomesEmpty",
     [](FileValues &f) {
         f.strings[16] = "NONE";
         f.strings[29] = "None";
     },
     true,
     [](const PrefsClass &, const PrefsClass &a) {
         EXPECT_TRUE(a.beamDataFolder.isEmpty());
         EXPECT_TRUE(a.patientFolder.isEmpty());
     }},
    {"PasswordWrittenInClearIsTakenOver", [](FileValues &f) { f.strings[19] = "old"; }, true,
     [](const PrefsClass &, const PrefsClass &a) {
         EXPECT_EQ(a.pinnaclePassword, QString("old"));
     }},
    {"ColourComponentsArePulledIntoRange",
     [](FileValues &f) {
         f.levels[3] = {true, -5, 300, 7, 0.7};
     },
     true,
     [](const PrefsClass &, const PrefsClass &a) {
         EXPECT_EQ(a.isodoseColors[3], QColor(0, 255, 7));
     }},
    // A refused file changes no preference, the planning-server settings included (the reading
    // record's pinnacleInstitution, showFTPStatus and FTPtimeout differ from their defaults).
    {"VersionBelow109IsRefused",
     [](FileValues &f) {
         f.version = 108;
         f.ftpTimeout = 99;
         f.strings[1] = "Old Linac";
     },
     false, ExpectUnchanged},
    {"NonFiniteDoseIsRefused",
     [](FileValues &f) { f.rxDose = std::numeric_limits<double>::quiet_NaN(); }, false,
     ExpectUnchanged},
    {"NonFiniteIsodoseLevelIsRefused",
     [](FileValues &f) { f.levels[15].value = std::numeric_limits<double>::infinity(); }, false,
     ExpectUnchanged},
};

class PreferenceFileRead : public PreferenceFile, public ::testing::WithParamInterface<ReadCase>
{
};

TEST_P(PreferenceFileRead, FromTable)
{
    const ReadCase &c = GetParam();
    // The reading record differs from the file wherever it can, so a field left unread shows.
    gPrefs->showAltNames = true;
    gPrefs->pinnacleInstitution = "Institution_3";
    gPrefs->showFTPStatus = true;
    gPrefs->FTPtimeout = 77;
    FileValues file;
    c.edit(file);
    WriteBytes("VekPrefs", file.Bytes());
    const PrefsClass before = *gPrefs;
    EXPECT_EQ(LoadPreferences(), c.loaded);
    c.check(before, *gPrefs);
    // A file that was not read is reported, naming it.
    if (!c.loaded) {
        ASSERT_EQ(answers->messages.size(), 1u);
        EXPECT_TRUE(answers->messages[0].explanation.contains(PrefsPath("VekPrefs")));
    } else {
        EXPECT_TRUE(answers->messages.empty());
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, PreferenceFileRead, ::testing::ValuesIn(kReadCases),
                         [](const auto &info) { return std::string(info.param.name); });

// Every number and flag of the file outside its range refuses the file, which then changes no
// preference; the message names the file and the first value out of range in the file's order.
// The ranges: margins and proximity at least 0 cm; angles 0 to 360 degrees; recent patients up
// to 999, the update check's time-out up to 3600 s, the age of files to delete up to 36525 days
// (below 1 each is corrected, see LimitsBelowOneAreCorrected); the planning server's time-out
// 0 (the default) to 3600 s; the Rx dose above 0 up to 9999 cGy; isodose levels above 0; a flag
// 0 or 1.
TEST_F(PreferenceFile, ValueOutOfItsRangeRefusesTheFileNamingIt)
{
    // Offsets of the flags: the nine after the Doubles at 160; the isodose records, 21 bytes
    // each, end the file, each starting with its shown flag.
    const auto flagAt = [](qsizetype offset, char byte) {
        return [offset, byte](QByteArray &bytes) { bytes[offset] = byte; };
    };
    const auto isodoseFlag = [](int level, char byte) {
        return [level, byte](QByteArray &bytes) { bytes[bytes.size() - 21 * (16 - level)] = byte; };
    };
    struct Case
    {
        const char *name;
        std::function<void(FileValues &)> edit;
        std::function<void(QByteArray &)> editBytes;
        const char *named; // what the message says of the value
    } const cases[] = {
        {"negative margin", [](FileValues &f) { f.left = -1; }, nullptr,
         "the left margin is -0.01 cm, outside its range of 0 cm or more"},
        {"negative proximity", [](FileValues &f) { f.proximity = -50; }, nullptr,
         "the Rx warning distance is -0.5 cm"},
        {"gantry past a full turn", [](FileValues &f) { f.gantry = 361; }, nullptr,
         "the startup gantry angle is 361 degrees, outside its range of 0 to 360 degrees"},
        {"negative table angle", [](FileValues &f) { f.table = -1; }, nullptr,
         "the startup table angle is -1 degrees"},
        {"recent patients", [](FileValues &f) { f.recentPatientLimit = 1000; }, nullptr,
         "the number of recent patients is 1000, outside its range of up to 999"},
        {"update time-out", [](FileValues &f) { f.updatesTimeout = 3601; }, nullptr,
         "the update check's time-out is 3601 seconds, outside its range of up to 3600 seconds"},
        {"days", [](FileValues &f) { f.autoDeleteDays = 1628070154; }, nullptr,
         "the age of patient files to delete is 1628070154 days, outside its range of up to "
         "36525 days"},
        {"negative FTP time-out", [](FileValues &f) { f.ftpTimeout = -1; }, nullptr,
         "the planning server's time-out is -1 seconds, outside its range of 0 to 3600 seconds"},
        {"FTP time-out", [](FileValues &f) { f.ftpTimeout = 3601; }, nullptr,
         "the planning server's time-out is 3601 seconds"},
        {"no dose", [](FileValues &f) { f.rxDose = 0.0; }, nullptr,
         "the startup Rx dose is 0 cGy, outside its range of more than 0 up to 9999 cGy"},
        {"dose", [](FileValues &f) { f.rxDose = 2.9e159; }, nullptr,
         "the startup Rx dose is 2.9e+159 cGy"},
        {"flag", nullptr, flagAt(160, 2),
         "the flag \"Show FTP status\" is 2, outside its range "
         "of 0 (off) or 1 (on)"},
        {"alt names flag", nullptr, flagAt(168, 'a'), "the flag \"Show alt names\" is 97"},
        {"isodose flag", nullptr, isodoseFlag(15, 10),
         "the flag \"Shown, of isodose level 16\" is 10"},
        {"isodose level", [](FileValues &f) { f.levels[2].value = 0.0; }, nullptr,
         "the isodose level 3 is 0, outside its range of more than 0"},
        // Two values out of range: the first in the file is named.
        {"first named",
         [](FileValues &f) {
             f.rxDose = -1.0;
             f.collimator = 400;
         },
         nullptr, "the startup collimator angle is 400 degrees"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        gPrefs->Init();
        gPrefs->clinicName = "In force";
        FileValues file;
        if (c.edit)
            c.edit(file);
        QByteArray bytes = file.Bytes();
        if (c.editBytes)
            c.editBytes(bytes);
        WriteBytes("VekPrefs", bytes);
        const PrefsClass before = *gPrefs;
        answers->messages.clear();

        EXPECT_FALSE(LoadPreferences());
        ExpectUnchanged(before, *gPrefs);
        EXPECT_EQ(ReadBytes("VekPrefs"), bytes);
        ASSERT_EQ(answers->messages.size(), 1u);
        const QString explanation = answers->messages[0].explanation;
        EXPECT_TRUE(explanation.startsWith(PrefsPath("VekPrefs") + QStringLiteral(": ")))
            << explanation.toStdString();
        EXPECT_TRUE(explanation.contains(QString::fromUtf8(c.named))) << explanation.toStdString();
    }
}

// The top of every range, and the lowest values a file can hold, are read as they stand.
TEST_F(PreferenceFile, ValuesAtTheEdgesOfTheirRangesAreRead)
{
    FileValues file;
    file.left = 0;
    file.proximity = 0;
    file.gantry = 360;
    file.table = 0;
    file.recentPatientLimit = 999;
    file.updatesTimeout = 3600;
    file.autoDeleteDays = 36525;
    file.ftpTimeout = 0; // the default time-out
    file.rxDose = 9999.0;
    file.levels[15].value = 1e-9;
    file.flags[7] = true;
    file.showAltNames = true;
    for (int32_t version : {109, 120}) {
        SCOPED_TRACE(version);
        file.version = version;
        file.withAltNames = version > 115;
        WriteBytes("VekPrefs", file.Bytes());
        gPrefs->Init();
        ASSERT_TRUE(LoadPreferences());
        EXPECT_EQ(gPrefs->leftMargin, 0.0);
        EXPECT_EQ(gPrefs->proximity, 0.0);
        EXPECT_EQ(gPrefs->gantryAngle, 360);
        EXPECT_EQ(gPrefs->recentPatientLimit, 999);
        EXPECT_EQ(gPrefs->updatesTimeout, 3600);
        EXPECT_EQ(gPrefs->autoDeleteDays, 36525);
        EXPECT_EQ(gPrefs->FTPtimeout, 0);
        EXPECT_EQ(gPrefs->RxDose, 9999.0);
        EXPECT_EQ(gPrefs->isodoseValues[15], 1e-9);
        EXPECT_TRUE(gPrefs->checkForUpdates);
        EXPECT_EQ(gPrefs->showAltNames, version > 115);
        EXPECT_TRUE(answers->messages.empty());
    }
}

// 32 768 lines of "a" are no settings: read as a file, their first four bytes 61 0A 61 0A make
// the version 1 628 070 154, far above the version this program writes.
TEST_F(PreferenceFile, FileOfTextLinesIsRefusedByItsVersion)
{
    const QByteArray lines = QByteArray("a\n").repeated(32768);
    ASSERT_EQ(lines.size(), kPreferenceFileLimits.maxBytes);
    WriteBytes("VekPrefs", lines);
    const PrefsClass before = *gPrefs;

    EXPECT_FALSE(LoadPreferences());
    ExpectUnchanged(before, *gPrefs);
    EXPECT_EQ(ReadBytes("VekPrefs"), lines);
    ASSERT_EQ(answers->messages.size(), 1u);
    EXPECT_EQ(answers->messages[0].explanation,
              PrefsPath("VekPrefs") +
                  QStringLiteral(": the file's version 1628070154 is newer than the version 120 "
                                 "this program writes. This run starts from the default "
                                 "preferences. The file is left as it is: Save Preferences asks "
                                 "before writing over it."));
}

// A file the read refused may hold the preferences of an earlier run: the message says it is
// left as it is, and Save Preferences asks before writing over it; "Keep File" (the default)
// writes nothing, "Replace" writes the record. A link to a text of the user's is never written
// (the writer refuses it), so the message says so and no question is asked. Before, the save
// wrote over the refused file without a question.
TEST_F(PreferenceFile, RefusedFileIsWrittenOverOnlyWhenTheUserSaysSo)
{
    const QByteArray text = "Physics meeting: Thursday.\n";
    QTemporaryDir elsewhere;
    ASSERT_TRUE(elsewhere.isValid());
    const QString target = elsewhere.filePath(QStringLiteral("notes.txt"));
    struct Case
    {
        const char *name;
        bool link;              // the file is a link to the user's text
        std::deque<int> answer; // Keep File 0, Replace 1
        bool written;
        size_t questions;
    } const cases[] = {
        {"Keep File", false, {0}, false, 1},
        {"Replace", false, {1}, true, 1},
        {"a link to the user's text", true, {}, false, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(PrefsPath("VekPrefs"));
        if (c.link) {
            QFile file(target);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            ASSERT_EQ(file.write(text), text.size());
            file.close();
            ASSERT_TRUE(QFile::link(target, PrefsPath("VekPrefs")));
        } else {
            WriteBytes("VekPrefs", text);
        }
        answers->messages.clear();
        answers->questions.clear();
        answers->questionAnswers = c.answer;

        EXPECT_FALSE(LoadPreferences());
        ASSERT_EQ(answers->messages.size(), 1u);
        const QString said = answers->messages[0].explanation;
        EXPECT_TRUE(
            said.endsWith(c.link ? QStringLiteral(", which Tarsel did not read as its own file).")
                                 : QStringLiteral(" The file is left as it is: Save "
                                                  "Preferences asks before writing over "
                                                  "it.")))
            << said.toStdString();
        gPrefs->Init();
        gPrefs->clinicName = QStringLiteral("Clinic One");
        EXPECT_EQ(SavePreferences(false), c.written);
        EXPECT_EQ(answers->questions.size(), c.questions);
        if (c.questions)
            EXPECT_EQ(answers->questions[0].buttons, (QStringList{"Keep File", "Replace"}));
        QFile read(c.link ? target : PrefsPath("VekPrefs"));
        ASSERT_TRUE(read.open(QIODevice::ReadOnly));
        EXPECT_EQ(read.readAll() == text, !c.written);
        if (c.written) {
            gPrefs->Init();
            EXPECT_TRUE(LoadPreferences());
            EXPECT_EQ(gPrefs->clinicName, QStringLiteral("Clinic One"));
        }
    }
}

TEST_F(PreferenceFile, ShortOrEmptyFileChangesNothing)
{
    const QByteArray whole = FileValues().Bytes();
    for (qsizetype length : {qsizetype(0), qsizetype(3), qsizetype(300), whole.size() - 1}) {
        gPrefs->Init();
        gPrefs->clinicName = "Before";
        const PrefsClass before = *gPrefs;
        WriteBytes("VekPrefs", whole.left(length));
        answers->messages.clear();
        EXPECT_FALSE(LoadPreferences()) << length;
        EXPECT_TRUE(*gPrefs == before) << length;
        ASSERT_EQ(answers->messages.size(), 1u) << length;
        EXPECT_TRUE(answers->messages[0].explanation.contains(PrefsPath("VekPrefs")));
    }
}

TEST_F(PreferenceFile, RefusedFileLeavesPreferencesAndSecretsAsTheyWere)
{
    const QByteArray whole = FileValues().Bytes();
    struct Case
    {
        const char *name;
        QByteArray bytes;
    };
    FileValues old;
    old.version = 108;
    FileValues ancient;
    ancient.version = 0;
    FileValues damaged;
    damaged.rxDose = std::numeric_limits<double>::infinity();
    const Case cases[] = {
        {"version 108", old.Bytes()},
        {"version 0", ancient.Bytes()},
        {"non-finite dose", damaged.Bytes()},
        {"cut inside the strings", whole.left(200)},
        {"cut inside the isodose records", whole.left(whole.size() - 5)},
    };
    for (const Case &c : cases) {
        // A record in force that differs from the file and from the defaults everywhere the
        // file could reach, with the planning-server password in the secret store.
        gPrefs->Init();
        gPrefs->version = 117;
        gPrefs->pinnacleAddress = "planning.clinic.test";
        gPrefs->pinnacleInstitution = "Institution_3";
        gPrefs->pinnaclePassword = "live";
        gPrefs->showFTPStatus = true;
        gPrefs->FTPtimeout = 77;
        gPrefs->defaultUnit = "Linac 2";
        gPrefs->RxDose = 200.0;
        gPrefs->isodoseValues[4] = 0.65;
        gPrefs->showAltNames = true;
        SetSecretStore(secrets = std::make_shared<SessionSecretStore>());
        secrets->Store(kPinnaclePasswordSecret, "stored");
        const PrefsClass before = *gPrefs;
        WriteBytes("VekPrefs", c.bytes);
        answers->messages.clear();

        EXPECT_FALSE(LoadPreferences()) << c.name;
        SCOPED_TRACE(c.name);
        ExpectUnchanged(before, *gPrefs);
        // The stored password neither reached the record nor changed.
        EXPECT_EQ(gPrefs->pinnaclePassword, QString("live"));
        EXPECT_EQ(secrets->Retrieve(kPinnaclePasswordSecret), std::optional<QString>("stored"));
        // The file is left as it was for the user to recover.
        EXPECT_EQ(ReadBytes("VekPrefs"), c.bytes);
        ASSERT_EQ(answers->messages.size(), 1u);
        EXPECT_TRUE(answers->messages[0].explanation.contains(PrefsPath("VekPrefs")));
    }
}

TEST_F(PreferenceFile, AcceptedFileReplacesThePreferencesInForce)
{
    FileValues file;
    file.version = 118;
    file.ftpTimeout = 33;
    file.strings[1] = "Linac 4";
    file.strings[21] = "Institution_9";
    file.flags[0] = true; // showFTPStatus
    WriteBytes("VekPrefs", file.Bytes());
    secrets->Store(kPinnaclePasswordSecret, "stored");
    gPrefs->defaultUnit = "Linac 2";
    gPrefs->pinnacleInstitution = "Institution_3";
    gPrefs->pinnaclePassword = "live";

    ASSERT_TRUE(LoadPreferences());
    EXPECT_EQ(gPrefs->version, 118);
    EXPECT_EQ(gPrefs->FTPtimeout, 33);
    EXPECT_TRUE(gPrefs->showFTPStatus);
    EXPECT_EQ(gPrefs->defaultUnit, QString("Linac 4"));
    EXPECT_EQ(gPrefs->pinnacleInstitution, QString("Institution_9"));
    EXPECT_EQ(PlanningServerPassword(), QString("stored"));
    // Written back, the record gives the file's bytes again but for the running version.
    FileValues rewritten = file;
    rewritten.version = 120;
    EXPECT_EQ(FileImage(*gPrefs), rewritten.Bytes());
}

TEST_F(PreferenceFile, OldBytesPastTheEndAreNeverRead)
{
    gPrefs->clinicName = QString(200, u'x');
    ASSERT_TRUE(SavePreferences(false));
    const qsizetype longSize = ReadBytes("VekPrefs").size();
    gPrefs->clinicName = "Short";
    ASSERT_TRUE(SavePreferences(false));
    // The file is replaced whole, so it is 195 bytes shorter.
    EXPECT_EQ(ReadBytes("VekPrefs").size(), longSize - 195);
    gPrefs->clinicName.clear();
    ASSERT_TRUE(LoadPreferences());
    EXPECT_EQ(gPrefs->clinicName, QString("Short"));
}

TEST_F(PreferenceFile, MissingFileOrFolderAnswersFalseSilently)
{
    const PrefsClass before = *gPrefs;
    EXPECT_FALSE(LoadPreferences());
    MakePreferencesFolderUnavailable();
    EXPECT_FALSE(LoadPreferences());
    EXPECT_FALSE(SavePreferences(true));
    EXPECT_TRUE(*gPrefs == before);
    EXPECT_TRUE(answers->messages.empty());
    EXPECT_FALSE(QFileInfo::exists(PrefsPath("VekPrefs")));
}

TEST_F(PreferenceFile, SaveConfirmsOnlyWhenAskedAndAfterSuccess)
{
    gPrefs->version = 99;
    ASSERT_TRUE(SavePreferences(false));
    EXPECT_EQ(gPrefs->version, 120);
    EXPECT_TRUE(answers->messages.empty());
    ASSERT_TRUE(SavePreferences(true));
    ASSERT_EQ(answers->messages.size(), 1u);
    EXPECT_EQ(answers->messages[0].text,
              QString("Preference settings have been saved in ") + PrefsPath("VekPrefs"));
}

TEST_F(PreferenceFile, FailedSaveIsReportedAndKeepsTheRecord)
{
    // A folder where the file should be cannot be replaced by a file.
    ASSERT_TRUE(QDir().mkpath(PrefsPath("VekPrefs")));
    gPrefs->version = 99;
    EXPECT_FALSE(SavePreferences(true));
    EXPECT_EQ(gPrefs->version, 99);
    ASSERT_EQ(answers->messages.size(), 1u);
    EXPECT_TRUE(answers->messages[0].text.contains(PrefsPath("VekPrefs")));
    EXPECT_FALSE(answers->messages[0].text.startsWith("Preference settings have been saved"));
}

} // namespace
