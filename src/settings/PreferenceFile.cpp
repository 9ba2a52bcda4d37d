#include "settings/PreferenceFile.h"

#include "core/PrefsClass.h"
#include "core/SettingsState.h"
#include "platform/AtomicFile.h"
#include "platform/BigEndianStream.h"
#include "platform/Locations.h"
#include "platform/MessageGateway.h"
#include "platform/NumberFormat.h"
#include "platform/PrinterSetup.h"
#include "settings/PrintSettingsFile.h"
#include "settings/SecretStore.h"
#include "settings/SettingsFolder.h"

#include <QDir>
#include <QFileInfo>
#include <memory>
#include <optional>

namespace {

const QString kPreferenceFileName = QStringLiteral("VekPrefs");

// The preference file refused when it was last read in this run, and why. It may still hold
// the preferences the user saved in an earlier run, which this run could not take: no save
// writes the preferences in use over it unasked.
struct RefusedFile
{
    QString path;
    QString cause;
};

std::optional<RefusedFile> &RefusedAtRead()
{
    static std::optional<RefusedFile> refused;
    return refused;
}

void ReportUnreadable(const QString &path, const QString &problem, PreferenceLoad when)
{
    QString explanation = QDir::toNativeSeparators(path) + QStringLiteral(": ") + problem +
                          (when == PreferenceLoad::kAtStart
                               ? QStringLiteral(". This run starts from the default preferences.")
                               : QStringLiteral(". The preferences in use stay as they were."));
    // A file Tarsel may not write (a link to what it did not read as its own, a pipe, a device)
    // is never written over, so there is nothing to ask at the save.
    if (const QString refusal = NotOwnFile(path); refusal.isEmpty()) {
        RefusedAtRead() = RefusedFile{path, problem};
        explanation += QStringLiteral(" The file is left as it is: Save Preferences asks before "
                                      "writing over it.");
    } else {
        RefusedAtRead().reset();
        explanation +=
            QStringLiteral(" Tarsel leaves the file as it is (") + refusal + QStringLiteral(").");
    }
    ShowMessage(QStringLiteral("The preference file could not be read."), explanation,
                MessageIcon::Caution);
}

// "left 0.5 cm, top 0.5 cm, right 0.5 cm, bottom 0.5 cm"
QString MarginsText(const PrefsClass &prefs)
{
    const auto cm = [](double value) {
        return FormatNumber(value, QStringLiteral("#0.0#")) + QStringLiteral(" cm");
    };
    return QStringLiteral("left ") + cm(prefs.leftMargin) + QStringLiteral(", top ") +
           cm(prefs.topMargin) + QStringLiteral(", right ") + cm(prefs.rightMargin) +
           QStringLiteral(", bottom ") + cm(prefs.bottomMargin);
}

// The record whose planning-server password is still the one the preference file gave (the
// clear slot of an old file, or else the record's own) or, after a start without a readable
// file, the built-in one, because the secret store has not yet been asked for the stored one,
// with that password, which only the stored one replaces. A record that replaced the live one
// since then awaits nothing.
struct AwaitedSecret
{
    std::weak_ptr<PrefsClass> record;
    QString placeholder;
    // A file was read: its password is the stored one, which a save must hand back (or the
    // clear slot's when none is stored), so the save asks the store first. Without a file the
    // record holds the built-in password, which no save hands over, so no save need ask.
    bool fileRead = true;
};

std::optional<AwaitedSecret> &PasswordAwaitingSecret()
{
    static std::optional<AwaitedSecret> awaited;
    return awaited;
}

// The one writer of the preference file: every save, whole or of the margins alone, comes
// here. `record` is written whole, its planning-server password slot empty (no secret is
// written in clear). `password` is the planning-server password the file is to keep, when the
// save has one the user gave: it goes to the secret store, so a password the file held in
// clear is moved there, never dropped, and nothing else ever replaces a stored one. Where the store
// cannot keep it across restarts, the next start would use the built-in one instead, so the user is
// told (once a run, as where it is typed); the built-in password itself is what every start has
// anyway. False, with the file as it was and the store not asked, when the file could not be
// written (the writer names it).
bool WritePreferenceFile(const QString &path, PrefsClass &record,
                         const std::optional<QString> &password)
{
    BigEndianWriter stream;
    record.Write(stream);
    if (!WriteSettingsFile(path, stream.Bytes()))
        return false;
    if (password && !Secrets().Store(kPinnaclePasswordSecret, *password)) {
        PrefsClass builtIn;
        builtIn.InitPinnacleSettings();
        if (*password != builtIn.pinnaclePassword)
            NoteSessionOnlyPassword();
    }
    return true;
}

} // namespace

QStringList OverlongPreferenceTexts(const PrefsClass &prefs)
{
    // Every text the file keeps, in the file's order, named by its pane and label. The
    // planning-server password is not among them: it goes to the secret store.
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
    QStringList names;
    for (const auto &entry : texts)
        if ((prefs.*entry.text).toUtf8().size() > kMaxStoredTextBytes)
            names << QString::fromLatin1(entry.name);
    return names;
}

void ReportOverlongPreferenceTexts(const QStringList &names)
{
    ShowMessage(QStringLiteral("The preferences were not stored: ") +
                    names.join(QStringLiteral(", ")) +
                    QString::fromLatin1(names.size() == 1 ? " is too long." : " are too long."),
                QStringLiteral("The preference file keeps a text of at most %1 bytes; a shortened "
                               "path would name another folder at the next start, and a "
                               "shortened name another server, file or setting. Shorten it, or "
                               "choose a folder with a shorter path.")
                    .arg(kMaxStoredTextBytes),
                MessageIcon::Stop);
}

namespace {

// After a start (or a reload) without a readable preference file, a record that holds the
// built-in password takes the stored one when it is first needed, as after a file: the user's
// password of an earlier run is still the one to log in with. The store is not asked here, so
// start-up never waits on a keychain.
bool NoFileRead()
{
    if (!gPrefs || gPrefs->PinnaclePasswordOrigin() != PrefsClass::SecretOrigin::kBuiltIn)
        return false;
    const auto &awaited = PasswordAwaitingSecret();
    if (!awaited || awaited->record.lock() != gPrefs)
        PasswordAwaitingSecret() = AwaitedSecret{gPrefs, gPrefs->pinnaclePassword, false};
    return false;
}

} // namespace

bool LoadPreferences(PreferenceLoad when)
{
    const QString path = SettingsFilePath(kPreferenceFileName);
    if (path.isEmpty() || !QFileInfo::exists(path) || !gPrefs) {
        // A refused file that is gone holds nothing to lose.
        RefusedAtRead().reset();
        return NoFileRead();
    }
    QByteArray bytes;
    QString error;
    if (ReadFileWithin(path, kPreferenceFileLimits, bytes, error) != FileReadResult::kRead) {
        ReportUnreadable(path, error, when);
        return NoFileRead();
    }
    // Read into a record of its own, which starts from the live one so that the settings the
    // file does not hold keep their values; the live record is replaced only once the file
    // was accepted, so a refused file changes no preference.
    PrefsClass parsed(*gPrefs);
    BigEndianReader stream(bytes);
    QString problem;
    if (!parsed.Read(stream, &problem)) {
        ReportUnreadable(path, problem, when);
        return NoFileRead();
    }
    // Margins are judged with the paper and orientation they print on. A pair that leaves no
    // usable page would print a crushed sheet, but it says nothing against the file's other
    // settings (a clinic's name, a server's address): those are read, and the default margins
    // take the place of the file's.
    const auto noRoom = PreferenceMarginsLeaveNoRoom(parsed);
    if (noRoom) {
        PrefsClass defaults;
        defaults.Init();
        parsed.leftMargin = defaults.leftMargin;
        parsed.topMargin = defaults.topMargin;
        parsed.rightMargin = defaults.rightMargin;
        parsed.bottomMargin = defaults.bottomMargin;
    }
    *gPrefs = parsed;
    RefusedAtRead().reset();
    AcceptAsOwnFile(path);
    // A keychain back end can take seconds to answer (or ask the user to unlock it), so the
    // stored password is fetched when the login first needs it, not while starting.
    PasswordAwaitingSecret() = AwaitedSecret{gPrefs, gPrefs->pinnaclePassword};
    if (noRoom)
        ShowMessage(QStringLiteral("The page margins of the preference file were not used."),
                    QDir::toNativeSeparators(path) + QStringLiteral(": ") + AsCause(*noRoom) +
                        QStringLiteral(" The default margins are used: ") + MarginsText(*gPrefs) +
                        QStringLiteral(". Every other preference was read from the file, which "
                                       "keeps its margins until the preferences or the page "
                                       "set-up are next saved."),
                    MessageIcon::Caution);
    return true;
}

const QString &PlanningServerPassword()
{
    static const QString none;
    if (!gPrefs)
        return none;
    auto &awaited = PasswordAwaitingSecret();
    if (awaited) {
        // A password set since the file was read is newer than the stored one and is kept;
        // without a file, so is one typed, even the built-in one.
        const bool stillPlaceholder = gPrefs->pinnaclePassword == awaited->placeholder &&
                                      (awaited->fileRead || gPrefs->PinnaclePasswordOrigin() ==
                                                                PrefsClass::SecretOrigin::kBuiltIn);
        if (awaited->record.lock() == gPrefs && stillPlaceholder) {
            if (const auto stored = Secrets().Retrieve(kPinnaclePasswordSecret))
                gPrefs->SetPinnaclePassword(*stored, PrefsClass::SecretOrigin::kSecretStore);
        }
        awaited.reset();
    }
    return gPrefs->pinnaclePassword;
}

bool SavePreferences(bool confirm)
{
    const QString path = SettingsFilePath(kPreferenceFileName);
    if (path.isEmpty() || !gPrefs)
        return false;
    if (const QStringList overlong = OverlongPreferenceTexts(*gPrefs); !overlong.isEmpty()) {
        ReportOverlongPreferenceTexts(overlong);
        return false;
    }
    // A file refused when it was read may hold what the user saved in an earlier run: it is
    // written over only when the user says so.
    if (const auto &refused = RefusedAtRead();
        refused && refused->path == path && QFileInfo::exists(path)) {
        const int replace = 1;
        if (AskQuestion(QStringLiteral("Write over the preference file that could not be read?"),
                        QDir::toNativeSeparators(path) + QStringLiteral(" could not be read (") +
                            refused->cause +
                            QStringLiteral("), so this run did not take the preferences it holds. "
                                           "Replace writes the preferences in use over it, and "
                                           "what the file held is lost. Keep File saves nothing "
                                           "and leaves the file as it is."),
                        {QStringLiteral("Keep File"), QStringLiteral("Replace")}, 0, 0) != replace)
            return false;
    }
    // The stored password is fetched first when nothing has needed it since a file was read,
    // so that the record holds it instead of the file's placeholder. Only a password the user
    // gave goes to the store: the built-in one, or the store's own, never replaces what the
    // store keeps.
    if (const auto &awaited = PasswordAwaitingSecret(); awaited && awaited->fileRead)
        PlanningServerPassword();
    std::optional<QString> password;
    if (gPrefs->PinnaclePasswordGiven())
        password = gPrefs->pinnaclePassword;
    // The record keeps its own version unless the file was written: a failed save must not
    // claim the running version for contents that are not on disk.
    PrefsClass written(*gPrefs);
    if (!WritePreferenceFile(path, written, password))
        return false;
    RefusedAtRead().reset();
    gPrefs->version = written.version;
    if (confirm)
        ShowMessage(QStringLiteral("Preference settings have been saved in ") +
                    QDir::toNativeSeparators(path));
    return true;
}

bool SavePreferenceMargins()
{
    if (!gPrefs)
        return false;
    const QString notKept =
        QStringLiteral("The page margins could not be kept for the next start.");
    const QString thisRun = QStringLiteral(" The margins are used until the program quits.");
    const QString path = SettingsFilePath(kPreferenceFileName);
    if (path.isEmpty()) {
        ShowMessage(notKept,
                    QStringLiteral("There is no Preferences folder (") +
                        QDir::toNativeSeparators(PreferencesFolderPath()) + QStringLiteral(").") +
                        thisRun,
                    MessageIcon::Caution);
        return false;
    }
    // The file's own settings, not the live record's: what the user changed in the Preferences
    // without saving it stays out of the file. The password starts empty, so that after the
    // read it is what the file's slot holds in clear (an empty slot leaves it empty).
    PrefsClass kept(*gPrefs);
    kept.pinnaclePassword.clear();
    if (QFileInfo::exists(path)) {
        const auto read = [&](QString &problem) {
            QByteArray bytes;
            if (ReadFileWithin(path, kPreferenceFileLimits, bytes, problem) !=
                FileReadResult::kRead)
                return false;
            BigEndianReader stream(bytes);
            return kept.Read(stream, &problem);
        };
        if (QString problem; !read(problem)) {
            ShowMessage(notKept,
                        QDir::toNativeSeparators(path) + QStringLiteral(": ") + problem +
                            QStringLiteral(".") + thisRun,
                        MessageIcon::Caution);
            return false;
        }
    } else {
        kept.Init();
        kept.pinnaclePassword.clear();
    }
    kept.leftMargin = gPrefs->leftMargin;
    kept.topMargin = gPrefs->topMargin;
    kept.rightMargin = gPrefs->rightMargin;
    kept.bottomMargin = gPrefs->bottomMargin;
    // A password the file held in clear is the one a start uses unless the secret store holds
    // one, which wins (PlanningServerPassword): it moves to the store only when the store has
    // none, so the next start uses the password it would have used had the slot stayed. An
    // empty slot leaves the store as it is; a password the Preferences hold unsaved stays unsaved.
    std::optional<QString> password;
    if (!kept.pinnaclePassword.isEmpty() && !Secrets().Retrieve(kPinnaclePasswordSecret))
        password = kept.pinnaclePassword;
    return WritePreferenceFile(path, kept, password);
}
