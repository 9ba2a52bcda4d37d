#include "settings/PrefsClass.h"

#include "core/Colors.h"

#include <cstddef>

namespace {

// Built-in accounts of the planning server and the remote SQL server, kept only as setting
// defaults; never shown in clear or logged.
const char *const kPlanningServerAccount = "k7qwz";
const char *const kDatabaseServerAccount = "quorv";

// No planning server is assumed: the import connects only to an address the user entered,
// so the planning-server login is never sent to a guessed host.
const char *const kDefaultPlanningServerAddress = "";

// Placeholder until a site configures mail; nothing sends mail.
const char *const kPlaceholderSmtpServer = "smtp.example.com";

} // namespace

int32_t PrefsClass::VersionNumber(const AppVersion &appVersion)
{
    return appVersion.major * 100 + appVersion.minor * 10 + appVersion.bugFix;
}

int32_t PrefsClass::RunningVersionNumber()
{
    return VersionNumber(CurrentAppVersion());
}

void PrefsClass::InitIsodoses()
{
    InitIsodoseSettings();
}

void PrefsClass::Init()
{
    version = RunningVersionNumber();
    InitPrintSettings();
    InitDatabaseSettings();
    InitSMTPSettings();
    InitLocalizationSettings();
    InitLinacSettings();
    InitIsodoseSettings();
    InitNetworkSettings();
    InitPinnacleSettings();
    InitStartupSettings();
    InitDoctors();
    InitResidents();
    InitPlanners();
    InitFieldLabels();
}

void PrefsClass::Copy(const PrefsClass &source)
{
    // The implicit assignment copies every property, and each vector into this record's own
    // storage, so the two records never share an isodose list. Copying onto itself is a no-op.
    if (&source == this)
        return;
    PrefsClass::operator=(source);
}

void PrefsClass::InitDatabaseSettings()
{
    databaseHost = QStringLiteral("127.0.0.1");
    databasePort = QStringLiteral("4430");
    databaseUsername = QString::fromLatin1(kDatabaseServerAccount);
    databasePassword = QString::fromLatin1(kDatabaseServerAccount);
    databaseTimeOut = QStringLiteral("15");
    databaseFile.clear();
    databaseName.clear();
    databaseLocation = 0;
    saveLocalPatient = false;
}

void PrefsClass::InitSMTPSettings()
{
    smtpPort = QStringLiteral("25");
    smtpServer = QString::fromLatin1(kPlaceholderSmtpServer);
    smtpUsername.clear();
    smtpPassword.clear();
    smtpAuthenticate = false;
}

void PrefsClass::InitDoctors()
{
    doctorsSQL = false;
}

void PrefsClass::InitResidents()
{
    residentsSQL = false;
}

void PrefsClass::InitPlanners()
{
    plannersSQL = false;
}

void PrefsClass::InitLocalizationSettings()
{
    clinicName.clear();
    billingCode = QStringLiteral("77300");
    beamDataFolder.clear();
    patientFolder.clear();
    checkForUpdates = false;
    updatesTimeout = 30;
    autoDelete = false;
    autoDeleteDays = 60;
    recentPatientLimit = 20;
}

void PrefsClass::InitPinnacleSettings()
{
    pinnacleAddress = QString::fromLatin1(kDefaultPlanningServerAddress);
    pinnacleLogin = QString::fromLatin1(kPlanningServerAccount);
    pinnaclePassword = QString::fromLatin1(kPlanningServerAccount);
    pinnaclePath = QStringLiteral("../../PrimaryPatientData/NewPatients/");
    pinnacleInstitution = QStringLiteral("Institution_0");
    pinnacleInstitutionFilename = QStringLiteral("Institution");
    pinnaclePatient = QStringLiteral("/");
    pinnaclePatientFilename = QStringLiteral("Patient");
    pinnaclePlan = QStringLiteral("Plan_");
    pinnaclePlanTrialFilename = QStringLiteral("plan.Trial");
    pinnaclePlanSetupFilename = QStringLiteral("plan.PatientSetup");
    pinnaclePlanInfoFilename = QStringLiteral("plan.PlanInfo");
}

void PrefsClass::InitNetworkSettings()
{
    showFTPStatus = false;
    FTPtimeout = 15;
}

void PrefsClass::InitIsodoseSettings()
{
    // Levels as fractions of the maximum dose, highest first, each with its own colour. The
    // colours are copied now, so a later change of a colour global does not reach the record.
    const double levels[kIsodoseLevels] = {0.95, 0.9, 0.8,  0.7,  0.6,  0.5,  0.4,  0.3,
                                           0.2,  0.1, 0.07, 0.05, 0.03, 0.02, 0.01, 0.001};
    const QColor colors[kIsodoseLevels] = {gBrightRedC,   gOrangeC,   gYellowC,    gBrightGreenC,
                                           gMediumGreenC, gGreenC,    gCyanC,      gBrightBlueC,
                                           gBlueC,        gVioletC,   gBrownC,     gPalePinkC,
                                           gPaleGreenC,   gPaleBlueC, gBlockBlueC, gBlackC};

    // Rebuilt at full length: a list that other code shortened must not be indexed past its end.
    isodoseValues.assign(levels, levels + kIsodoseLevels);
    isodoseColors.assign(colors, colors + kIsodoseLevels);
    isodoseEnable.assign(size_t(kIsodoseLevels), true);
}

void PrefsClass::InitStartupSettings()
{
    defaultUnit = QStringLiteral("none");
    defaultPBeam = QStringLiteral("none");
    defaultEBeam = QStringLiteral("none");
    defaultRate = QStringLiteral("none");
    unusedName = QStringLiteral("none");
    gantryAngle = 180;
    collimatorAngle = 180;
    tableAngle = 0;
    RxDose = 180.0;
}

void PrefsClass::InitPrintSettings()
{
    topMargin = 0.5;
    leftMargin = 0.5;
    bottomMargin = 0.5;
    rightMargin = 0.5;
}

void PrefsClass::InitLinacSettings()
{
    jawX1name = QStringLiteral("X1");
    jawX2name = QStringLiteral("X2");
    jawY2name = QStringLiteral("Y2");
    jawY1name = QStringLiteral("Y1");
    jawXname = QStringLiteral("X");
    jawYname = QStringLiteral("Y");
    wedgeX1name = QStringLiteral("Left");
    wedgeX2name = QStringLiteral("Right");
    wedgeY1name = QStringLiteral("In");
    wedgeY2name = QStringLiteral("Out");
    proximity = 1.5;
    showAltNames = false;
}

void PrefsClass::InitFieldLabels()
{
    fieldLabelsSQL = false;
}
