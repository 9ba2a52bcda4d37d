// Filling the panes from gPrefs and the beam data, and reading back the inputs that have no
// change handler of their own.

#include "ui/prefs/PrefWndw1.h"

#include "beamdata/BeamDataLookups.h"
#include "beamdata/RatePicking.h"
#include "core/DatabaseState.h"
#include "core/MachineClass.h"
#include "core/PrefsClass.h"
#include "core/RateClass.h"
#include "core/SettingsState.h"
#include "core/TreatmentUnitsState.h"
#include "database/DatabaseConnection.h"
#include "document/PatientFolder.h"
#include "platform/Locations.h"
#include "settings/PreferenceFile.h"
#include "settings/SecretStore.h"
#include "ui/kit/BevelButton.h"
#include "ui/kit/Canvas.h"
#include "ui/kit/CheckBox.h"
#include "ui/kit/Label.h"
#include "ui/kit/ListBox.h"
#include "ui/kit/PopupMenu.h"
#include "ui/kit/TextArea.h"
#include "ui/kit/TextField.h"
#include "ui/prefs/PrefFill.h"
#include "ui/prefs/PrefNumberFields.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlDatabase>
#include <algorithm>

namespace {

constexpr int32_t kPhoton = 0;
constexpr int32_t kElectron = 1;

// The unit the calculation would use for `name` (exact name, then alternate names), or null.
std::shared_ptr<MachineClass> UnitNamed(const QString &name)
{
    if (IsNoneName(name))
        return nullptr;
    const int32_t index = GetMachineIndex(gMachines, name);
    for (const auto &unit : gMachines)
        if (unit && unit->index == index)
            return unit;
    return nullptr;
}

// "none", then the unit's beams of one modality; the stored default is selected, or shown as
// missing when no row is that beam.
void FillBeamMenu(PopupMenu *menu, const std::shared_ptr<MachineClass> &unit, int32_t modality,
                  const QString &stored)
{
    std::vector<MenuRow> rows{{QStringLiteral("none"), QStringLiteral("none")}};
    int selected = 0;
    const int32_t wanted = IsNoneName(stored) ? -1 : GetBeamIndex(unit, stored);
    bool found = IsNoneName(stored);
    if (unit) {
        for (const auto &beam : unit->beam) {
            if (!beam || beam->modality != modality)
                continue;
            if (beam->index == wanted && !found) {
                selected = int(rows.size());
                found = true;
            }
            rows.push_back({beam->name, beam->name});
        }
    }
    if (!found) {
        selected = int(rows.size());
        rows.push_back(MissingRow(stored));
    }
    FillMenu(menu, rows, selected);
}

// "none", then every dose rate of the unit's beams, each name once where it first occurs; a
// field stores a rate by name and each beam finds it by that exact name.
QStringList UnitRateNames(const std::shared_ptr<MachineClass> &unit)
{
    QStringList names;
    if (!unit)
        return names;
    for (const auto &beam : unit->beam) {
        if (!beam)
            continue;
        // numRates and the list come from the same file; the shorter of the two is read.
        const size_t rates = std::min(size_t(std::max(beam->numRates, 0)), beam->rate.size());
        for (size_t k = 0; k < rates; ++k)
            if (beam->rate[k] && !names.contains(beam->rate[k]->name))
                names << beam->rate[k]->name;
    }
    return names;
}

// The unit's first beam of one modality, "none" when it has none (or there is no unit).
QString FirstBeamName(const std::shared_ptr<MachineClass> &unit, int32_t modality)
{
    if (unit)
        for (const auto &beam : unit->beam)
            if (beam && beam->modality == modality)
                return beam->name;
    return QStringLiteral("none");
}

void FillRateMenu(PopupMenu *menu, const std::shared_ptr<MachineClass> &unit, const QString &stored)
{
    std::vector<MenuRow> rows{{QStringLiteral("none"), QStringLiteral("none")}};
    for (const QString &name : UnitRateNames(unit))
        rows.push_back({name, name});
    int selected = 0;
    if (!IsNoneName(stored)) {
        const auto row = std::find_if(rows.begin(), rows.end(),
                                      [&stored](const MenuRow &r) { return r.name == stored; });
        if (row != rows.end()) {
            selected = int(row - rows.begin());
        } else {
            selected = int(rows.size());
            rows.push_back(MissingRow(stored));
        }
    }
    FillMenu(menu, rows, selected);
}

// The name of the local database file that is open, for the status line.
QString OpenLocalFileName()
{
    const QString path = LocalDatabaseExists() ? LocalDatabase().databaseName() : QString();
    return path.isEmpty() ? QString::fromLatin1(kLocalDatabaseFileName)
                          : QFileInfo(path).fileName();
}

// Reads one input back when the user changed it since the last fill.
void ReadBack(bool &flag, const QString &text, QString &stored)
{
    if (TakeFlag(&flag))
        stored = text;
}

} // namespace

// ---- Default unit, beam and rate menus ----

void PrefWndw1::InitPrefsLinacMenu()
{
    allowChanges = false;
    if (!gPrefs)
        return;
    const QString stored = gPrefs->defaultUnit;
    const std::shared_ptr<MachineClass> unit = UnitNamed(stored);
    std::vector<MenuRow> rows{{QStringLiteral("none"), QStringLiteral("none")}};
    int selected = 0;
    bool anyUnit = false;
    for (const auto &machine : gMachines) {
        if (!machine)
            continue;
        anyUnit = true;
        if (machine == unit)
            selected = int(rows.size());
        rows.push_back({machine->name, machine->name});
    }
    if (!IsNoneName(stored) && !unit) {
        selected = int(rows.size());
        rows.push_back(MissingRow(stored));
    }
    FillMenu(defaultLinacMenu(), rows, selected);
    allowChanges = anyUnit;
}

void PrefWndw1::UpdatePrefsMenus()
{
    if (!gPrefs)
        return;
    const std::shared_ptr<MachineClass> unit = UnitNamed(SelectedName(defaultLinacMenu()));
    FillBeamMenu(defaultPEnergyMenu(), unit, kPhoton, gPrefs->defaultPBeam);
    FillBeamMenu(defaultEEnergyMenu(), unit, kElectron, gPrefs->defaultEBeam);
    FillRateMenu(defaultRateMenu(), unit, gPrefs->defaultRate);
}

void PrefWndw1::defaultLinacMenu_Change(PopupMenu *)
{
    if (!allowChanges || !gPrefs)
        return;
    // A unit the user chose brings its own defaults: its first beam of each modality, "none"
    // where it has none (as a unit change on the main window brings the unit's first beam of the
    // field's modality where the unit lacks the field's beam), and the rate the program picks
    // for the unit by itself: its first rate, "none" where it has none or where its rate is
    // named after the day's output (a cobalt unit), which every new field would take and which
    // would make each saved field invalid on another day. The main window leaves a field's rate
    // as it is on a unit change. The previous unit's names would otherwise be kept, shown
    // missing, and reach every new field. The unit's own choice is read back at OK; Cancel
    // restores all four.
    if (defaultLinacMenuDirty) {
        const std::shared_ptr<MachineClass> unit = UnitNamed(SelectedName(defaultLinacMenu()));
        gPrefs->defaultPBeam = FirstBeamName(unit, kPhoton);
        gPrefs->defaultEBeam = FirstBeamName(unit, kElectron);
        gPrefs->defaultRate = RatePickedForUnit(unit);
    }
    UpdatePrefsMenus();
}

// ---- Check boxes, location menu and field-label buttons ----

void PrefWndw1::UpdatePrefsBtns()
{
    if (!gPrefs)
        return;
    const int labels = fieldLabelsList()->rowCount();
    FieldLabelsDeleteBtn()->setEnabled(labels >= 1);
    FieldLabelsMoveUpBtn()->setEnabled(labels >= 2);
    FieldLabelsMoveDownBtn()->setEnabled(labels >= 2);
    // Another location keeps the row shown.
    if (gPrefs->databaseLocation >= 0 && gPrefs->databaseLocation < DatabaseMenu()->count())
        FillRow(DatabaseMenu(), gPrefs->databaseLocation);
    FillChecked(autoDeleteCheckbox(), gPrefs->autoDelete);
    FillChecked(UpdatesCheckbox(), gPrefs->checkForUpdates);
    FillChecked(machineShowAltNames(), gPrefs->showAltNames);
    for (int level = 0; level <= 12; ++level) {
        const size_t i = size_t(level);
        FillChecked(Control<CheckBox>(QStringLiteral("IsodoseEnable%1").arg(level)),
                    i < gPrefs->isodoseEnable.size() && gPrefs->isodoseEnable[i]);
    }
}

// ---- Isodose levels ----

void PrefWndw1::UpdateIsodoses()
{
    for (int level = 0; level <= 12; ++level)
        if (Canvas *swatch = Control<Canvas>(QStringLiteral("IsodoseColor%1").arg(level)))
            swatch->update();
    for (int level = 0; level <= 12; ++level)
        ShowNumberField(QStringLiteral("Isodose%1").arg(level));
}

// ---- Text fields and areas ----

void PrefWndw1::ShowNumberField(const QString &control)
{
    // What the user typed there is gone with its text.
    m_typedNumbers.remove(control);
    const PrefNumberField *field = FindPrefNumberField(control);
    if (field && gPrefs)
        FillText(Control<TextField>(control), ShownNumber(*field, *gPrefs));
}

void PrefWndw1::UpdateUpdatesTimeout()
{
    ShowNumberField(QStringLiteral("updatesTimeout"));
}

void PrefWndw1::UpdateAutoDeleteDays()
{
    ShowNumberField(QStringLiteral("autoDeleteDays"));
}

void PrefWndw1::UpdateRecentPatients()
{
    ShowNumberField(QStringLiteral("recentPatients"));
}

void PrefWndw1::ShowVersion()
{
    if (!gPrefs)
        return;
    // major * 100 + minor * 10 + bug-fix: 215 reads 2.1.5.
    const int32_t v = gPrefs->version;
    const int32_t major = v / 100;
    const int32_t minor = (v - 100 * major) / 10;
    const int32_t bug = v - 100 * major - 10 * minor;
    version()->setText(QStringLiteral("%1.%2.%3").arg(major).arg(minor).arg(bug));
}

void PrefWndw1::ShowConnection()
{
    if (!gPrefs)
        return;
    switch (gPrefs->databaseLocation) {
    case 0:
        Connection()->setText(gSQLConnected
                                  ? QStringLiteral("Local connection: ") + OpenLocalFileName()
                                  : QStringLiteral("No local connection"));
        break;
    case 1:
        Connection()->setText(
            gSQLServerConnected ? QStringLiteral("Remote connection: username = ") +
                                      gConnectionUsername + QStringLiteral(" @ ") +
                                      gConnectionAddress + QStringLiteral(", ID = ") + gConnectionID
                                : QStringLiteral("No remote connection"));
        break;
    default:
        // Another location keeps the line as it was.
        break;
    }
}

void PrefWndw1::UpdatePrefsStuff()
{
    if (!gPrefs)
        return;
    const PrefsClass &p = *gPrefs;
    ShowVersion();
    FillText(databaseHost(), p.databaseHost);
    FillText(databasePort(), p.databasePort);
    FillText(databaseUsername(), p.databaseUsername);
    FillText(databasePassword(), p.databasePassword);
    ShowNumberField(QStringLiteral("databaseTimeout"));
    UpdateRecentPatients();
    UpdateAutoDeleteDays();
    UpdateUpdatesTimeout();
    ShowConnection();
    FillText(jawXname(), p.jawXname);
    FillText(jawYname(), p.jawYname);
    FillText(jawX1name(), p.jawX1name);
    FillText(jawX2name(), p.jawX2name);
    FillText(jawY2name(), p.jawY2name);
    FillText(jawY1name(), p.jawY1name);
    FillText(beamDataFolder(), p.beamDataFolder);
    FillText(patientFolder(), p.patientFolder);
    // Where the user chose no folder, the area shows (greyed) the one in use; a choice stays the
    // user's own text.
    beamDataFolder()->setPlaceholderText(QDir::toNativeSeparators(
        QDir(BesideApplicationFolder()).filePath(QStringLiteral("Vek Beam Data"))));
    patientFolder()->setPlaceholderText(QDir::toNativeSeparators(DefaultPatientFolderPath()));
    databaseFile()->setPlaceholderText(
        QDir::toNativeSeparators(ResolveLocalDatabasePath(QString())));
    FillText(unusedName(), p.unusedName);
    FillText(clinicName(), p.clinicName);
    FillText(billingCode(), p.billingCode);
    FillText(databaseFile(), p.databaseFile);
    FillText(databaseName(), p.databaseName);
    FillText(wedgeX1name(), p.wedgeX1name);
    FillText(wedgeX2name(), p.wedgeX2name);
    FillText(wedgeY1name(), p.wedgeY1name);
    FillText(wedgeY2name(), p.wedgeY2name);
    for (const char *control :
         {"LeftMargin", "TopMargin", "RightMargin", "BottomMargin", "Proximity", "gantryAngle",
          "collimatorAngle", "tableAngle", "RxDose"})
        ShowNumberField(QLatin1String(control));
    FillText(address(), p.pinnacleAddress);
    FillText(login(), p.pinnacleLogin);
    // The stored password is fetched here, the first place that shows it.
    FillText(password(), PlanningServerPassword());
    FillText(path(), p.pinnaclePath);
    FillText(institution(), p.pinnacleInstitution);
    FillText(institutionFilename(), p.pinnacleInstitutionFilename);
    FillText(patient(), p.pinnaclePatient);
    FillText(patientFilename(), p.pinnaclePatientFilename);
    FillText(plan(), p.pinnaclePlan);
    FillText(planTrialFilename(), p.pinnaclePlanTrialFilename);
    FillText(planSetupFilename(), p.pinnaclePlanSetupFilename);
    FillText(planInfoFilename(), p.pinnaclePlanInfoFilename);
    ShowNumberField(QStringLiteral("timeout"));
}

// ---- Read-back ----

void PrefWndw1::ReadPreferencesFields()
{
    if (!gPrefs)
        return;
    PrefsClass &p = *gPrefs;
    // A menu the user did not touch keeps its stored name, also one it shows as missing.
    ReadBack(defaultLinacMenuDirty, SelectedName(defaultLinacMenu()), p.defaultUnit);
    ReadBack(defaultPEnergyMenuDirty, SelectedName(defaultPEnergyMenu()), p.defaultPBeam);
    ReadBack(defaultEEnergyMenuDirty, SelectedName(defaultEEnergyMenu()), p.defaultEBeam);
    ReadBack(defaultRateMenuDirty, SelectedName(defaultRateMenu()), p.defaultRate);
    // The names, folders, numbers and reserved text are stored as they are typed (each number
    // after its check), so only the inputs without a change handler are left to read.
    ReadBack(databaseHostDirty, databaseHost()->text(), p.databaseHost);
    ReadBack(databasePortDirty, databasePort()->text(), p.databasePort);
    ReadBack(databaseUsernameDirty, databaseUsername()->text(), p.databaseUsername);
    ReadBack(databasePasswordDirty, databasePassword()->text(), p.databasePassword);
    ReadBack(databaseFileDirty, databaseFile()->Text(), p.databaseFile);
    ReadBack(databaseNameDirty, databaseName()->text(), p.databaseName);
    ReadBack(clinicNameDirty, clinicName()->text(), p.clinicName);
    ReadBack(billingCodeDirty, billingCode()->text(), p.billingCode);
}

void PrefWndw1::GetPinnacleValues()
{
    if (!gPrefs)
        return;
    PrefsClass &p = *gPrefs;
    ReadBack(addressDirty, address()->text(), p.pinnacleAddress);
    ReadBack(loginDirty, login()->text(), p.pinnacleLogin);
    // A password the user typed that no keychain will keep is said once, here where it is typed.
    if (passwordDirty && !password()->text().isEmpty())
        NoteSessionOnlyPassword();
    // Typed, it is the user's, even when it is the built-in one: the secret store takes it.
    if (TakeFlag(&passwordDirty))
        p.SetPinnaclePassword(password()->text(), PrefsClass::SecretOrigin::kTyped);
    ReadBack(pathDirty, path()->text(), p.pinnaclePath);
    ReadBack(institutionDirty, institution()->text(), p.pinnacleInstitution);
    ReadBack(institutionFilenameDirty, institutionFilename()->text(),
             p.pinnacleInstitutionFilename);
    ReadBack(patientDirty, patient()->text(), p.pinnaclePatient);
    ReadBack(patientFilenameDirty, patientFilename()->text(), p.pinnaclePatientFilename);
    ReadBack(planDirty, plan()->text(), p.pinnaclePlan);
    ReadBack(planTrialFilenameDirty, planTrialFilename()->text(), p.pinnaclePlanTrialFilename);
    ReadBack(planSetupFilenameDirty, planSetupFilename()->text(), p.pinnaclePlanSetupFilename);
    ReadBack(planInfoFilenameDirty, planInfoFilename()->text(), p.pinnaclePlanInfoFilename);
}
