#pragma once

#include "platform/AppVersion.h"

#include <QColor>
#include <QString>
#include <cstdint>
#include <vector>

class BigEndianReader;
class BigEndianWriter;

// Every setting the user can change in the preferences window, with the settings the program
// keeps beside them (database connection, mail). The program holds two: the record in force,
// which the whole program reads directly, and the copy the preferences window keeps for Cancel.
//
// A new record holds empty texts, zeros and false flags, and its three isodose lists already
// hold the 16 levels (value 0, black, off); it is not usable as settings until Init (or a read
// of the preference file) has run. Each Init... operation resets one group of properties to
// its defaults and touches nothing else; Init runs them all.
class PrefsClass
{
public:
    // Number of default isodose levels; the three isodose lists are parallel, entry i of each
    // describing level i.
    static constexpr int32_t kIsodoseLevels = 16;

    // Where the planning-server password came from. The secret store keeps the password of
    // earlier runs, so only a password the user gave (typed, or held in clear by a preference
    // file) may replace it there; the built-in default or the store's own password written back
    // would put a password nobody gave now over the one the user gave then.
    enum class SecretOrigin {
        kBuiltIn,       // the built-in account of InitPinnacleSettings
        kTyped,         // given by the user (and any password set without saying where from)
        kFileClearSlot, // read from the clear slot of a preference file
        kSecretStore,   // read from the secret store
    };

    // The highest values of the stored numbers. The preference file is refused with a value
    // above one of them, and the preferences window accepts none, so a file this program wrote
    // is always read back; each lies far beyond a clinic's use, but keeps a damaged file's
    // numbers from reaching new fields, menus and waits.
    // Prescription dose given to new fields, cGy: the main window's dose arrows stop there.
    static constexpr double kMaxRxDose = 9999.0;
    // Angles given to new fields, whole degrees: a full turn.
    static constexpr int32_t kMaxAngle = 360;
    // Recent patient files the patient pop-up offers: as many as three digits count.
    static constexpr int32_t kMaxRecentPatients = 999;
    // Time-outs of the update check and of a planning-server transfer, seconds: an hour.
    static constexpr int32_t kMaxTimeoutSeconds = 3600;
    // Age from which patient files are offered for deletion, days: a hundred years.
    static constexpr int32_t kMaxAutoDeleteDays = 36525;

    // Startup defaults given to new and cleared fields; "none" names no unit, beam or rate.
    QString defaultUnit;
    QString defaultPBeam;
    // Version of the program that produced the contents, major * 100 + minor * 10 + bug-fix:
    // the running program's after Init, the file's after a read of the preference file.
    int32_t version = 0;
    QString defaultEBeam;
    QString defaultRate;
    // Jaw labels used wherever a beam gives no label of its own.
    QString jawX1name;
    QString jawX2name;
    QString jawY2name;
    QString jawY1name;
    // Labels of the symmetric X and Y jaw pairs.
    QString jawXname;
    QString jawYname;
    // Paper margins of printed pages, cm.
    double leftMargin = 0.0;
    double rightMargin = 0.0;
    double topMargin = 0.0;
    double bottomMargin = 0.0;
    // Distance, cm in the isocentre plane, within which the prescription point counts as too
    // close to a block or jaw edge (field warnings, block editor).
    double proximity = 0.0;
    // Angles given to new and cleared fields, degrees. An opposed field mirrors its collimator
    // and table about collimatorAngle and tableAngle.
    int32_t gantryAngle = 0;
    int32_t collimatorAngle = 0;
    int32_t tableAngle = 0;
    // Names of the wedge orientations by the jaw the heel points to, wherever a beam gives none.
    QString wedgeX1name;
    QString wedgeX2name;
    QString wedgeY1name;
    QString wedgeY2name;
    // Prescription dose given to new and cleared fields, cGy.
    double RxDose = 0.0;
    // The 16 default isodose levels: colour, level as a fraction of the maximum dose (0.95 is
    // the 95 % line), and whether the level is drawn. Owned by this record, never shared.
    std::vector<QColor> isodoseColors = std::vector<QColor>(kIsodoseLevels, QColor(0, 0, 0));
    std::vector<double> isodoseValues = std::vector<double>(kIsodoseLevels, 0.0);
    std::vector<bool> isodoseEnable = std::vector<bool>(kIsodoseLevels, false);
    // Absolute path of the beam-data folder; empty selects the default folder.
    QString beamDataFolder;
    // Planning server: folder under which the institution folders lie (the start of every
    // server path of the import), FTP account, address and the folder and file names there.
    QString pinnaclePath;
    QString pinnacleLogin;
    // Set through SetPinnaclePassword where its origin is known; see PinnaclePasswordOrigin.
    QString pinnaclePassword;
    QString pinnacleAddress;
    QString pinnacleInstitution;
    QString pinnacleInstitutionFilename;
    QString pinnaclePatientFilename;
    // Shown and kept, but the import builds patient paths without it.
    QString pinnaclePatient;
    // Prefix of a plan folder's name; the plan number follows it.
    QString pinnaclePlan;
    QString pinnaclePlanTrialFilename;
    QString pinnaclePlanSetupFilename;
    QString pinnaclePlanInfoFilename;
    // Free text of the Startup pane; kept nowhere and read by nothing else.
    QString unusedName;
    // Whether the FTP transfer log is shown during planning-server transfers.
    bool showFTPStatus = false;
    // Time-out of each planning-server transfer, seconds.
    int32_t FTPtimeout = 0;
    // Where the staff lists live: the database (true) or their text files (false). The
    // physicists list follows plannersSQL.
    bool doctorsSQL = false;
    bool plannersSQL = false;
    // Absolute path of the folder of patient files; empty selects the default folder.
    QString patientFolder;
    // Check for a newer version at the end of start-up, with this time-out in seconds.
    bool checkForUpdates = false;
    int32_t updatesTimeout = 0;
    // Offer at start-up to delete patient files at least autoDeleteDays days old.
    bool autoDelete = false;
    int32_t autoDeleteDays = 0;
    // Edited and kept; shown nowhere else.
    QString billingCode;
    // Remote SQL server connection. Not kept in the preference file, so every start begins
    // from these defaults. The password is never shown in clear or logged.
    QString databaseHost;
    // 0: local database file; 1: remote SQL server.
    int32_t databaseLocation = 0;
    QString databasePassword;
    // Kept as text; the connection does not apply it.
    QString databasePort;
    // Connection time-out, seconds, as text.
    QString databaseTimeOut;
    QString databaseUsername;
    bool residentsSQL = false;
    // Kept in the record; nothing acts on it.
    bool saveLocalPatient = false;
    // Mail settings: kept in the record, nothing acts on them; the four email properties
    // belong to no initialiser.
    bool smtpAuthenticate = false;
    QString smtpPassword;
    QString smtpPort;
    QString smtpServer;
    QString smtpUsername;
    bool emailEnable = false;
    QString emailFromAddress;
    QString emailSubject;
    int32_t emailTime = 0;
    // Clinic name printed in the footer of printed pages.
    QString clinicName;
    // Kept in the preference file; nothing else reads it (the physicists list follows
    // plannersSQL). Belongs to no initialiser.
    bool physicistsSQL = false;
    // Local database file; empty selects the database file beside the application.
    QString databaseFile;
    // Database name on the remote server; empty selects the default name.
    QString databaseName;
    // Whether the learned field labels live in the database (true) or their text file (false).
    bool fieldLabelsSQL = false;
    // The unit and wedge menus also show each entry's alternative names.
    bool showAltNames = false;
    // How many recent patient files the patient pop-up offers.
    int32_t recentPatientLimit = 0;

    // The origin recorded for the planning-server password, with the password it was recorded
    // for (PinnaclePasswordOrigin). Copied with the record, so Cancel restores it too.
    struct PasswordSource
    {
        SecretOrigin origin = SecretOrigin::kTyped;
        QString password;
        bool operator==(const PasswordSource &) const { return true; }
    };
    PasswordSource pinnaclePasswordSource;

    PrefsClass() = default;
    PrefsClass(const PrefsClass &) = default;
    PrefsClass &operator=(const PrefsClass &) = default;
    virtual ~PrefsClass() = default;

    // The password's origin. A password changed since its origin was recorded was set by a
    // writer that did not say where it came from: a value given, so it counts as typed.
    SecretOrigin PinnaclePasswordOrigin() const;
    // Sets the password and records where it came from.
    void SetPinnaclePassword(const QString &password, SecretOrigin origin);
    // True when the password may be handed to the secret store: the user gave it.
    bool PinnaclePasswordGiven() const;

    // Property by property equality, isodose lists included. Where the password came from is
    // no setting: it takes no part.
    bool operator==(const PrefsClass &other) const = default;

    // The running program's version number: major * 100 + minor * 10 + bug-fix.
    static int32_t RunningVersionNumber();
    // The same combination for any version (1.2.3 gives 123).
    static int32_t VersionNumber(const AppVersion &appVersion);

    // Sets version to the running version number and writes the record at the stream's
    // position in the preference file's layout. Margins and proximity are kept in whole
    // hundredths of a cm, rounded to the nearest; the planning-server password's slot is
    // written empty, since no secret is written in clear (the password goes to the secret
    // store instead).
    virtual void Write(BigEndianWriter &stream);
    // Reads the record from the stream's position in the preference file's layout, choosing
    // the layout by the version number at the start. The record changes only when the whole
    // record was read and accepted; then the limits and folders are corrected and true is
    // answered. A record older than 109 (another layout) or newer than the running version (a
    // layout this program does not know), a short record, or a number or flag outside its
    // range (a flag is 0 or 1; margins and proximity at least 0; angles 0 to kMaxAngle; the
    // dose above 0 up to kMaxRxDose; recent patients, time-outs and days up to their maxima,
    // a count below 1 being corrected; the planning-server time-out at least 0, which means the
    // default; isodose levels above 0) is refused: the record is left exactly as it was and
    // false is answered, with problem (when given) naming the first value out of range in the
    // file's order. An empty password slot keeps the record's password.
    virtual bool Read(BigEndianReader &stream, QString *problem = nullptr);

    // Same effect as InitIsodoseSettings; Init does not run it.
    virtual void InitIsodoses();
    // Sets version to the running version number and every group to its defaults.
    // physicistsSQL and the four email properties belong to no group and keep their values.
    virtual void Init();
    // Makes this record equal to source, property by property; the isodose lists are copied
    // into this record's own lists, so a later change of either record leaves the other alone.
    virtual void Copy(const PrefsClass &source);

    virtual void InitDatabaseSettings();
    virtual void InitSMTPSettings();
    virtual void InitDoctors();
    virtual void InitResidents();
    virtual void InitPlanners();
    virtual void InitLocalizationSettings();
    virtual void InitPinnacleSettings();
    virtual void InitNetworkSettings();
    virtual void InitIsodoseSettings();
    virtual void InitStartupSettings();
    virtual void InitPrintSettings();
    virtual void InitLinacSettings();
    virtual void InitFieldLabels();
};
