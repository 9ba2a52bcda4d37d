#include "core/PrefsClass.h"

#include "core/Colors.h"
#include "platform/BigEndianStream.h"
#include "platform/NumberParse.h"

#include <array>
#include <cmath>
#include <cstddef>
#include <limits>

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

// Files before this version have another layout.
constexpr int32_t kOldestReadableVersion = 109;
// From this version on the file carries showAltNames and seven reserved flags.
constexpr int32_t kLastVersionWithoutAltNames = 115;
// Index of the planning-server password among the 32 strings (the 20th string of the file).
constexpr size_t kPasswordSlot = 18;

// The 32 strings after the reserved first one, in the order of the file.
std::array<QString PrefsClass::*, 32> FileStrings()
{
    return {&PrefsClass::defaultUnit,
            &PrefsClass::defaultPBeam,
            &PrefsClass::defaultEBeam,
            &PrefsClass::defaultRate,
            &PrefsClass::jawX1name,
            &PrefsClass::jawX2name,
            &PrefsClass::jawY2name,
            &PrefsClass::jawY1name,
            &PrefsClass::jawXname,
            &PrefsClass::jawYname,
            &PrefsClass::billingCode,
            &PrefsClass::wedgeX1name,
            &PrefsClass::wedgeX2name,
            &PrefsClass::wedgeY1name,
            &PrefsClass::wedgeY2name,
            &PrefsClass::beamDataFolder,
            &PrefsClass::pinnacleAddress,
            &PrefsClass::pinnacleLogin,
            &PrefsClass::pinnaclePassword,
            &PrefsClass::pinnaclePath,
            &PrefsClass::pinnacleInstitution,
            &PrefsClass::pinnacleInstitutionFilename,
            &PrefsClass::pinnaclePlan,
            &PrefsClass::pinnaclePlanTrialFilename,
            &PrefsClass::pinnaclePatient,
            &PrefsClass::pinnaclePatientFilename,
            &PrefsClass::pinnaclePlanSetupFilename,
            &PrefsClass::pinnaclePlanInfoFilename,
            &PrefsClass::patientFolder,
            &PrefsClass::databaseFile,
            &PrefsClass::databaseName,
            &PrefsClass::clinicName};
}

// A length in cm as whole hundredths, rounded to the nearest so that 0.29 stays 0.29.
int32_t Hundredths(double centimetres)
{
    return ToInt32(std::round(centimetres * 100.0));
}

int32_t ColorComponent(int32_t value)
{
    // A component outside 0..255 would make an invalid colour; it is pulled into range.
    return value < 0 ? 0 : (value > 255 ? 255 : value);
}

// The first value of a preference file outside its range, in the file's order, as the refusal
// names it: its name, the value read and the range it must lie in.
class RangeCheck
{
public:
    // Empty while every value checked lies in its range.
    QString problem;

    void Whole(const char *name, int32_t value, int32_t low, int32_t high, const char *unit)
    {
        if (value < low || value > high)
            Refuse(QLatin1String(name), Shown(value, unit),
                   QStringLiteral("%1 to %2").arg(low).arg(high) + Unit(unit));
    }
    // A count whose values below 1 are corrected: only its top refuses.
    void AtMost(const char *name, int32_t value, int32_t high, const char *unit)
    {
        if (value > high)
            Refuse(QLatin1String(name), Shown(value, unit),
                   QStringLiteral("up to %1").arg(high) + Unit(unit));
    }
    void AtLeastZero(const char *name, double value, const char *unit)
    {
        if (!(value >= 0.0))
            Refuse(QLatin1String(name), Shown(value, unit),
                   QStringLiteral("0") + Unit(unit) + QStringLiteral(" or more"));
    }
    // Above 0, up to `high`; a value that is not a number is out of every range.
    void AboveZero(const QString &name, double value, double high, const char *unit)
    {
        if (!(value > 0.0 && value <= high))
            Refuse(name, Shown(value, unit),
                   high < std::numeric_limits<double>::max()
                       ? QStringLiteral("more than 0 up to %1").arg(high) + Unit(unit)
                       : QStringLiteral("more than 0"));
    }
    // The flag a byte holds; any byte but 0 and 1 is out of range.
    bool Flag(const QString &name, uint8_t byte)
    {
        if (byte > 1)
            Refuse(QStringLiteral("the flag \"%1\"").arg(name), QString::number(byte),
                   QStringLiteral("0 (off) or 1 (on)"));
        return byte != 0;
    }

private:
    static QString Unit(const char *unit)
    {
        return *unit ? QStringLiteral(" ") + QLatin1String(unit) : QString();
    }
    static QString Shown(int32_t value, const char *unit)
    {
        return QString::number(value) + Unit(unit);
    }
    static QString Shown(double value, const char *unit)
    {
        return std::isfinite(value) ? QString::number(value) + Unit(unit)
                                    : QStringLiteral("not a number");
    }
    void Refuse(const QString &name, const QString &value, const QString &range)
    {
        if (problem.isEmpty())
            problem = QStringLiteral("%1 is %2, outside its range of %3").arg(name, value, range);
    }
};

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

PrefsClass::SecretOrigin PrefsClass::PinnaclePasswordOrigin() const
{
    return pinnaclePassword == pinnaclePasswordSource.password ? pinnaclePasswordSource.origin
                                                               : SecretOrigin::kTyped;
}

void PrefsClass::SetPinnaclePassword(const QString &password, SecretOrigin origin)
{
    pinnaclePassword = password;
    pinnaclePasswordSource = {origin, password};
}

bool PrefsClass::PinnaclePasswordGiven() const
{
    const SecretOrigin origin = PinnaclePasswordOrigin();
    return origin == SecretOrigin::kTyped || origin == SecretOrigin::kFileClearSlot;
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
    SetPinnaclePassword(QString::fromLatin1(kPlanningServerAccount), SecretOrigin::kBuiltIn);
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

void PrefsClass::Write(BigEndianWriter &stream)
{
    version = RunningVersionNumber();
    stream.WriteInt32(version);
    for (int i = 0; i < 4; ++i)
        stream.WriteInt32(0);
    for (double centimetres : {leftMargin, topMargin, rightMargin, bottomMargin, proximity})
        stream.WriteInt32(Hundredths(centimetres));
    stream.WriteInt32(gantryAngle);
    stream.WriteInt32(collimatorAngle);
    stream.WriteInt32(tableAngle);
    for (int i = 0; i < 7; ++i)
        stream.WriteInt32(0);
    stream.WriteInt32(recentPatientLimit);
    stream.WriteInt32(updatesTimeout);
    stream.WriteInt32(autoDeleteDays);
    stream.WriteInt32(FTPtimeout);
    for (double value : {0.0, 0.0, RxDose, 0.0, 0.0, 0.0, 0.0, 0.0})
        stream.WriteDouble(value);
    for (bool flag : {showFTPStatus, doctorsSQL, residentsSQL, plannersSQL, physicistsSQL,
                      fieldLabelsSQL, autoDelete, checkForUpdates, showAltNames})
        stream.WriteFlag(flag);
    for (int i = 0; i < 7; ++i)
        stream.WriteFlag(false);
    stream.WritePString(QStringLiteral("none"));
    const auto strings = FileStrings();
    for (size_t i = 0; i < strings.size(); ++i)
        stream.WritePString(i == kPasswordSlot ? QString() : this->*strings[i]);
    for (size_t i = 0; i < size_t(kIsodoseLevels); ++i) {
        const QColor color = i < isodoseColors.size() ? isodoseColors[i] : QColor(0, 0, 0);
        stream.WriteFlag(i < isodoseEnable.size() && isodoseEnable[i]);
        stream.WriteInt32(color.red());
        stream.WriteInt32(color.green());
        stream.WriteInt32(color.blue());
        stream.WriteDouble(i < isodoseValues.size() ? isodoseValues[i] : 0.0);
    }
}

bool PrefsClass::Read(BigEndianReader &stream, QString *problem)
{
    const auto refuse = [problem](const QString &why) {
        if (problem)
            *problem = why;
        return false;
    };
    int32_t fileVersion = 0;
    if (!stream.PeekInt32(fileVersion))
        return refuse(QStringLiteral("the file is too short to hold a version number"));
    // An older file has another layout. It is refused like a damaged one: the user's settings in
    // force stay as they are, the planning-server ones included.
    if (fileVersion < kOldestReadableVersion)
        return refuse(
            QStringLiteral("the file's version %1 is too old to be read").arg(fileVersion));
    // A newer program may have moved or added values: read with this layout they would land in
    // the wrong settings. A damaged file's first bytes usually make such a number too.
    if (fileVersion > RunningVersionNumber())
        return refuse(QStringLiteral("the file's version %1 is newer than the version %2 this "
                                     "program writes")
                          .arg(fileVersion)
                          .arg(RunningVersionNumber()));

    // Parsed into a copy, so a damaged file changes nothing.
    PrefsClass parsed(*this);
    RangeCheck check;
    parsed.version = stream.ReadInt32();
    stream.Skip(4 * 4);
    const struct
    {
        double PrefsClass::*length;
        const char *name;
    } lengths[] = {{&PrefsClass::leftMargin, "the left margin"},
                   {&PrefsClass::topMargin, "the top margin"},
                   {&PrefsClass::rightMargin, "the right margin"},
                   {&PrefsClass::bottomMargin, "the bottom margin"},
                   {&PrefsClass::proximity, "the Rx warning distance"}};
    for (const auto &entry : lengths) {
        parsed.*entry.length = stream.ReadInt32() / 100.0; // the nearest double: 29 gives 0.29
        check.AtLeastZero(entry.name, parsed.*entry.length, "cm");
    }
    const struct
    {
        int32_t PrefsClass::*angle;
        const char *name;
    } angles[] = {{&PrefsClass::gantryAngle, "the startup gantry angle"},
                  {&PrefsClass::collimatorAngle, "the startup collimator angle"},
                  {&PrefsClass::tableAngle, "the startup table angle"}};
    for (const auto &entry : angles) {
        parsed.*entry.angle = stream.ReadInt32();
        check.Whole(entry.name, parsed.*entry.angle, 0, kMaxAngle, "degrees");
    }
    stream.Skip(7 * 4);
    // A count below 1 is corrected below, as files have always been read; only the top of each
    // range refuses the file.
    parsed.recentPatientLimit = stream.ReadInt32();
    check.AtMost("the number of recent patients", parsed.recentPatientLimit, kMaxRecentPatients,
                 "");
    parsed.updatesTimeout = stream.ReadInt32();
    check.AtMost("the update check's time-out", parsed.updatesTimeout, kMaxTimeoutSeconds,
                 "seconds");
    parsed.autoDeleteDays = stream.ReadInt32();
    check.AtMost("the age of patient files to delete", parsed.autoDeleteDays, kMaxAutoDeleteDays,
                 "days");
    parsed.FTPtimeout = stream.ReadInt32();
    check.Whole("the planning server's time-out", parsed.FTPtimeout, 0, kMaxTimeoutSeconds,
                "seconds");
    stream.Skip(2 * 8);
    parsed.RxDose = stream.ReadDouble();
    check.AboveZero("the startup Rx dose", parsed.RxDose, kMaxRxDose, "cGy");
    stream.Skip(5 * 8);
    const struct
    {
        bool PrefsClass::*flag;
        const char *name;
    } flags[] = {
        {&PrefsClass::showFTPStatus, "Show FTP status"},
        {&PrefsClass::doctorsSQL, "Doctors: Store list in the SQL database"},
        {&PrefsClass::residentsSQL, "Residents: Store list in the SQL database"},
        {&PrefsClass::plannersSQL, "Planners: Store list in the SQL database"},
        {&PrefsClass::physicistsSQL, "Physicists: Store list in the SQL database"},
        {&PrefsClass::fieldLabelsSQL, "Field labels: Store list in the SQL database"},
        {&PrefsClass::autoDelete, "Automatically delete patient files"},
        {&PrefsClass::checkForUpdates, "Check internet for version update at startup"},
    };
    for (const auto &entry : flags)
        parsed.*entry.flag = check.Flag(QString::fromLatin1(entry.name), stream.ReadByte());
    if (parsed.version > kLastVersionWithoutAltNames) {
        parsed.showAltNames = check.Flag(QStringLiteral("Show alt names"), stream.ReadByte());
        stream.Skip(7);
    }
    stream.ReadPString();
    const auto strings = FileStrings();
    for (size_t i = 0; i < strings.size(); ++i) {
        const QString text = stream.ReadPString();
        // An empty password slot is what every save writes: the password lives in the secret
        // store, and the record keeps the one it has.
        if (i == kPasswordSlot && text.isEmpty())
            continue;
        if (i == kPasswordSlot)
            parsed.SetPinnaclePassword(text, SecretOrigin::kFileClearSlot);
        else
            parsed.*strings[i] = text;
    }
    parsed.isodoseEnable.assign(size_t(kIsodoseLevels), false);
    parsed.isodoseColors.assign(size_t(kIsodoseLevels), QColor(0, 0, 0));
    parsed.isodoseValues.assign(size_t(kIsodoseLevels), 0.0);
    for (size_t i = 0; i < size_t(kIsodoseLevels); ++i) {
        const QString level = QStringLiteral("isodose level %1").arg(i + 1);
        parsed.isodoseEnable[i] =
            check.Flag(QStringLiteral("Shown, of ") + level, stream.ReadByte());
        const int32_t red = stream.ReadInt32();
        const int32_t green = stream.ReadInt32();
        const int32_t blue = stream.ReadInt32();
        parsed.isodoseColors[i] =
            QColor(ColorComponent(red), ColorComponent(green), ColorComponent(blue));
        parsed.isodoseValues[i] = stream.ReadDouble();
        // A level that is not a number, or not above 0, would reach every isodose plot.
        check.AboveZero(QStringLiteral("the ") + level, parsed.isodoseValues[i],
                        std::numeric_limits<double>::max(), "");
    }

    if (!stream.Ok())
        return refuse(QStringLiteral("the file ends before the end of the preferences"));
    if (!check.problem.isEmpty())
        return refuse(check.problem);

    if (parsed.recentPatientLimit < 1)
        parsed.recentPatientLimit = 5;
    if (parsed.updatesTimeout < 1)
        parsed.updatesTimeout = 10;
    if (parsed.autoDeleteDays < 1)
        parsed.autoDeleteDays = 60;
    if (parsed.patientFolder.compare(QStringLiteral("none"), Qt::CaseInsensitive) == 0)
        parsed.patientFolder.clear();
    if (parsed.beamDataFolder.compare(QStringLiteral("none"), Qt::CaseInsensitive) == 0)
        parsed.beamDataFolder.clear();

    PrefsClass::operator=(parsed);
    return true;
}
