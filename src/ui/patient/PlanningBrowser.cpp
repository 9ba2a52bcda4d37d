// The planning-server browser of the patient details window: the fetches, their poll timers,
// the four lists and the beam import commands.

#include "core/ImportState.h"
#include "core/PatientState.h"
#include "core/PrefsClass.h"
#include "core/SettingsState.h"
#include "document/BlockClass.h"
#include "document/CurrentSelection.h"
#include "document/FieldClass.h"
#include "document/FieldInvalidation.h"
#include "document/PatientClass.h"
#include "document/ValueWrites.h"
#include "dosimetry/FieldMask.h"
#include "dosimetry/FieldRules.h"
#include "planimport/BeamMapping.h"
#include "planimport/FtpSession.h"
#include "planimport/PinnacleElementList.h"
#include "planimport/PinnacleFileSyntax.h"
#include "planimport/PinnaclePlanFiles.h"
#include "planimport/PinnacleQueries.h"
#include "planimport/PlanningServerLists.h"
#include "planimport/PlanningServerTransfer.h"
#include "platform/Locations.h"
#include "platform/MessageGateway.h"
#include "ui/kit/CheckBox.h"
#include "ui/kit/ControlFill.h"
#include "ui/kit/ListBox.h"
#include "ui/kit/PushButton.h"
#include "ui/kit/RadioButton.h"
#include "ui/kit/TextField.h"
#include "ui/patient/PatientWndw.h"
#include "ui/patient/TransferProgress.h"

#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QSignalBlocker>
#include <QTimer>

#include <algorithm>

namespace {

// A list cell that sorts by a strict key: text columns by their text (code-unit order, so "10"
// stands before "2"), date columns by the six numbers of the time stamp, number columns by the
// number the text begins with. Equal keys compare equal, so a sort is well defined (the text
// decides between equal numbers or dates).
class KeyedItem : public QTableWidgetItem
{
public:
    enum Kind { kText, kDate, kNumber };
    KeyedItem(const QString &text, Kind kind) : QTableWidgetItem(text)
    {
        if (kind == kDate) {
            const auto date = GetPinnacleDate(text);
            m_key.assign(date.begin(), date.end());
        } else if (kind == kNumber) {
            m_key = {LeadingNumber(text)};
        }
    }
    bool operator<(const QTableWidgetItem &other) const override
    {
        const auto *keyed = dynamic_cast<const KeyedItem *>(&other);
        if (keyed && m_key != keyed->m_key)
            return m_key < keyed->m_key;
        return text() < other.text();
    }

private:
    std::vector<int32_t> m_key;
};

int SelectedRow(ListBox *list)
{
    const QList<QTableWidgetItem *> items = list->selectedItems();
    return items.isEmpty() ? -1 : items.first()->row();
}

QString Cell(ListBox *list, int row, int column)
{
    const QTableWidgetItem *item = list->item(row, column);
    return item ? item->text() : QString();
}

void ClearRows(ListBox *list)
{
    const QSignalBlocker blocker(list);
    list->clearSelection();
    list->setRowCount(0);
}

const QString kNoFolder =
    QStringLiteral("The destination folder for the pinnacle files does not exist");

// Whether a field holds work that a beam import would replace: anything the user sets differs
// from what a new field holds (the preferences' default unit and beams, no block, no dose
// point, no prescription). The label alone is left out: it only names the field, and the import
// names the field anew after its trial and beam.
bool FieldHoldsWork(const FieldClass &field)
{
    FieldClass fresh;
    fresh.Init(field.index);
    return field.machineName != fresh.machineName || field.beamName != fresh.beamName ||
           field.modality != fresh.modality || field.rateName != fresh.rateName ||
           field.X1 != fresh.X1 || field.X2 != fresh.X2 || field.Y1 != fresh.Y1 ||
           field.Y2 != fresh.Y2 || field.SSD != fresh.SSD || field.RxDose != fresh.RxDose ||
           field.wedgeName != fresh.wedgeName || field.trayName != fresh.trayName ||
           field.miscName != fresh.miscName || field.coneName != fresh.coneName ||
           field.gantryAngle != fresh.gantryAngle ||
           field.collimatorAngle != fresh.collimatorAngle || field.numDosePoints > 0 ||
           (field.block && field.block->numPoints > 0) ||
           // A setting an import resets, which the user set and would lose without a word.
           !ImportResetNotes(field, fresh).isEmpty();
}

// Whether the open patient holds data of its own that the server's patient would replace:
// a file, an identity, staff or gender set, or a field built. A new patient nobody has touched
// (named "unknown", nothing else set) takes the server's identity without a question.
bool PatientHoldsData(const PatientClass &patient)
{
    PatientClass fresh;
    fresh.Init();
    const auto set = [](const QString &text) { return !text.trimmed().isEmpty(); };
    if (!patient.fileName.isEmpty() ||
        (set(patient.name) && patient.name.trimmed() != fresh.name) || set(patient.id) ||
        set(patient.comment) || set(patient.doctor) || set(patient.resident) ||
        set(patient.planner) || set(patient.physicist) || patient.gender != fresh.gender)
        return true;
    return std::any_of(patient.field.begin(), patient.field.end(),
                       [](const auto &field) { return field && FieldHoldsWork(*field); });
}

// "field 3 ("AP boost")": the field's number as the field menu shows it, and its label.
QString FieldWording(const FieldClass &field)
{
    QString text = QStringLiteral("field %1").arg(field.index + 1);
    if (!field.fieldLabel.trimmed().isEmpty())
        text += QStringLiteral(" (\"%1\")").arg(field.fieldLabel);
    return text;
}

// A patient as the replace question names it: "Doe, Jane" (MR-555), leaving out what is blank.
QString PatientWording(const QString &name, const QString &id)
{
    QString text = name.trimmed().isEmpty() ? QStringLiteral("the patient")
                                            : QStringLiteral("\"%1\"").arg(name);
    if (!id.trimmed().isEmpty())
        text += QStringLiteral(" (%1)").arg(id);
    return text;
}

// "a", "a and b", "a, b and c".
QString JoinWithAnd(const QStringList &items)
{
    if (items.size() <= 1)
        return items.value(0);
    return items.mid(0, items.size() - 1).join(QStringLiteral(", ")) + QStringLiteral(" and ") +
           items.last();
}

} // namespace

// ---- Lists ----

void PatientWndw::ShowRows(ListBox *list, const std::vector<QStringList> &rows,
                           const std::vector<int> &dateColumns,
                           const std::vector<int> &numberColumns)
{
    const QSignalBlocker blocker(list);
    const int first = list->rowCount();
    list->setRowCount(first + int(rows.size()));
    for (int r = 0; r < int(rows.size()); ++r) {
        for (int c = 0; c < list->columnCount(); ++c) {
            KeyedItem::Kind kind = KeyedItem::kText;
            if (std::find(dateColumns.begin(), dateColumns.end(), c) != dateColumns.end())
                kind = KeyedItem::kDate;
            if (std::find(numberColumns.begin(), numberColumns.end(), c) != numberColumns.end())
                kind = KeyedItem::kNumber;
            list->setItem(first + r, c, new KeyedItem(rows[size_t(r)].value(c), kind));
        }
    }
}

void PatientWndw::SortList(ListBox *list, int column, Qt::SortOrder order)
{
    const QSignalBlocker blocker(list);
    list->sortItems(column, order);
    list->horizontalHeader()->setSortIndicator(column, order);
}

QString PatientWndw::SelectedCell(ListBox *list, int column) const
{
    const int row = SelectedRow(list);
    return row < 0 ? QString() : Cell(list, row, column);
}

QString PatientWndw::SelectedPatientFolder() const
{
    return SelectedCell(patientList(), kPatientPath);
}

QString PatientWndw::SelectedPlanID() const
{
    return SelectedRow(patientList()) < 0 ? QString() : SelectedCell(planList(), kPlanID);
}

void PatientWndw::ForgetPlanFiles()
{
    UpdateTrialListHeading();
    UpdateBeamListHeading();
    gPinnaclePlanValid = false;
    gPinnacleSetupValid = false;
    gPinnaclePlanInfoValid = false;
}

void PatientWndw::DropPlanningPatient()
{
    {
        const QSignalBlocker blocker(patientList());
        patientList()->clearSelection();
    }
    ClearRows(planList());
    ForgetPlanFiles();
    planListDirty = trialListDirty = beamListDirty = false;
}

// ---- Transfers ----

bool PatientWndw::EnsurePinnacleFolder(bool create)
{
    const QString folder = PinnacleFolder();
    if (QFileInfo(folder).isDir())
        return true;
    if (!create)
        return false;
    return CreatePinnacleFolder();
}

FtpSession *PatientWndw::RunningTransfer() const
{
    for (const QPointer<FtpSession> &session : m_sessions)
        if (session && session->GetState() == FtpSession::State::Running)
            return session;
    return nullptr;
}

void PatientWndw::StopTransfers()
{
    for (int fetch = 0; fetch < kFetchCount; ++fetch) {
        FetchTimer(Fetch(fetch))->stop();
        // Gone now rather than later: the progress window then no longer holds a running
        // transfer, and nothing of it is reported from the event loop afterwards.
        delete m_sessions[fetch].data();
    }
    if (m_progress)
        m_progress->hide();
}

QTimer *PatientWndw::FetchTimer(Fetch fetch) const
{
    switch (fetch) {
    case kInstitutionFetch:
        return InstitutionTimer();
    case kPatientFetch:
        return PatientTimer();
    default:
        return TrialTimer();
    }
}

void PatientWndw::StartFetch(Fetch fetch, const QString &folder, const QStringList &files)
{
    FtpSession *session = NewPlanningServerSession(this, folder, gPrefs->FTPtimeout);
    if (Host().showTransferLog && Host().showTransferLog()) {
        show();
        raise();
    }
    if (m_sessions[fetch])
        m_sessions[fetch]->deleteLater();
    m_sessions[fetch] = session;
    const std::shared_ptr<PatientClass> patient = CurrentPatient();
    m_fetchedFor = patient ? patient->opening : nullptr;
    FetchTimer(fetch)->start();
    for (const QString &file : files)
        session->AddFileName(file);
    if (!m_progress)
        m_progress = new TransferProgress(this);
    m_progress->Watch(session);
    session->StartGetFile();
}

bool PatientWndw::TakeFetchResult(Fetch fetch)
{
    return TakeTransferEnd(
        m_sessions[fetch], FetchTimer(fetch),
        QStringLiteral("The planning-server transfer did not complete; no local file was changed "
                       "and no list was refilled."),
        QStringLiteral("The planning-server transfer did not complete and some local files could "
                       "not be put back; no list was refilled."));
}

void PatientWndw::PinnacleBtn_Action(PushButton *)
{
    GetPinnacleInstitution();
}

void PatientWndw::GetPinnacleInstitution()
{
    if (RunningTransfer())
        return;
    if (!EnsurePinnacleFolder(true)) {
        ShowMessage(kNoFolder, QDir::toNativeSeparators(PinnacleFolder()), MessageIcon::Caution);
        return;
    }
    StartFetch(kInstitutionFetch,
               gPrefs->pinnaclePath + gPrefs->pinnacleInstitution + QStringLiteral("/"),
               {gPrefs->pinnacleInstitutionFilename});
}

void PatientWndw::GetPinnaclePatient()
{
    const int row = SelectedRow(patientList());
    if (row < 0 || RunningTransfer())
        return;
    const QString path = Cell(patientList(), row, kPatientPath);
    m_fetchedPatientID = Cell(patientList(), row, kPatientP3ID);
    m_fetchedDoctor = Cell(patientList(), row, kPatientMD);
    if (m_fetchedDoctor.trimmed() == QLatin1String("?"))
        m_fetchedDoctor.clear();
    if (!EnsurePinnacleFolder(true)) {
        ShowMessage(kNoFolder, QDir::toNativeSeparators(PinnacleFolder()), MessageIcon::Caution);
        return;
    }
    // The plans listed belong to the patient chosen before; they go before anything else
    // can be chosen from them.
    ClearRows(planList());
    UpdateTrialListHeading();
    UpdateBeamListHeading();
    if (localFiles) {
        planListDirty = true;
        UpdatePlanList();
        return;
    }
    StartFetch(kPatientFetch, gPrefs->pinnaclePath + path + QStringLiteral("/"),
               {gPrefs->pinnaclePatientFilename});
}

void PatientWndw::GetPinnaclePlan()
{
    if (RunningTransfer())
        return;
    QString path, planID;
    if (SelectedRow(patientList()) >= 0) {
        path = SelectedCell(patientList(), kPatientPath);
        planID = SelectedCell(planList(), kPlanID);
    }
    if (localFiles) {
        trialListDirty = true;
        UpdateTrialList();
        return;
    }
    if (!EnsurePinnacleFolder(false) || path.isEmpty() || planID.isEmpty())
        return;
    StartFetch(kPlanFetch,
               gPrefs->pinnaclePath + path + QStringLiteral("/") + gPrefs->pinnaclePlan + planID +
                   QStringLiteral("/"),
               {gPrefs->pinnaclePlanTrialFilename, gPrefs->pinnaclePlanSetupFilename,
                gPrefs->pinnaclePlanInfoFilename});
}

void PatientWndw::InstitutionTimer_Action()
{
    if (!TakeFetchResult(kInstitutionFetch))
        return;
    ClearRows(patientList());
    ClearRows(planList());
    UpdateTrialListHeading();
    UpdateBeamListHeading();
    patientListDirty = true;
    UpdatePatientList();
}

bool PatientWndw::FetchedForOpenPatient() const
{
    const std::shared_ptr<PatientClass> patient = CurrentPatient();
    return patient && patient->opening && m_fetchedFor.lock() == patient->opening;
}

void PatientWndw::PatientTimer_Action()
{
    if (!TakeFetchResult(kPatientFetch))
        return;
    // Another patient was opened meanwhile: the planning patient was chosen for the one left.
    if (!FetchedForOpenPatient())
        return;
    planListDirty = true;
    UpdatePlanList();
}

void PatientWndw::TrialTimer_Action()
{
    if (!TakeFetchResult(kPlanFetch))
        return;
    // Another patient was opened meanwhile: the plan was chosen for the one left.
    if (!FetchedForOpenPatient())
        return;
    trialListDirty = true;
    UpdateTrialList();
}

void PatientWndw::localFilesBtn_Action(CheckBox *control)
{
    if (!TakeFlag(localFilesDirty))
        return;
    localFiles = !localFiles;
    ShowChecked(control, localFiles);
}

void PatientWndw::showFTPStatus_Action(CheckBox *control)
{
    if (!TakeFlag(FTPStatusDirty))
        return;
    gPrefs->showFTPStatus = !gPrefs->showFTPStatus;
    ShowChecked(control, gPrefs->showFTPStatus);
}

void PatientWndw::PinnacleToolBtn_Action(PushButton *)
{
    Call(Host().showInspector);
}

// ---- Patient list ----

bool PatientWndw::patientList_MouseDown(ListBox *, int32_t, int32_t)
{
    patientListClicked = true;
    return false;
}

void PatientWndw::patientList_Change(ListBox *control)
{
    if (!TakeFlag(patientListClicked))
        return;
    if (control->rowCount() == 0) {
        ShowMessage(QStringLiteral("You must first connect to Pinnacle"));
        return;
    }
    GetPinnaclePatient();
}

void PatientWndw::UpdatePatientList()
{
    if (!patientListDirty)
        return;
    const QString folder = PinnacleFolder();
    const QString path =
        ResolveInsideFolder(folder, gPrefs ? gPrefs->pinnacleInstitutionFilename : QString());
    // A named pipe or a device in the file's place is named by the reader, never opened.
    if (!QFileInfo(folder).isDir() || path.isEmpty() || !QFileInfo::exists(path))
        return;
    auto tree = std::make_shared<PinnacleElementList>();
    QString error;
    if (!ParsePinnacleFile(path, *tree, error)) {
        if (!error.isEmpty())
            ShowMessage(error, QString(), MessageIcon::Caution);
        return;
    }
    gPinnacleInstitutionFile = tree;
    ShowRows(patientList(), ReadInstitutionPatients(tree), {kPatientDate}, {kPatientP3ID});
    SortList(patientList(), kPatientLastName, Qt::AscendingOrder);
    patientListDirty = false;
}

// ---- Plan list ----

bool PatientWndw::planList_MouseDown(ListBox *, int32_t, int32_t)
{
    planListClicked = true;
    return false;
}

void PatientWndw::planList_Change(ListBox *control)
{
    if (!TakeFlag(planListClicked))
        return;
    if (control->rowCount() == 0) {
        ShowMessage(QStringLiteral("You must first select a patient"));
        return;
    }
    SelectPinnaclePlan();
}

void PatientWndw::UpdatePlanList()
{
    if (!planListDirty)
        return;
    const QString path = ResolveInsideFolder(PinnacleFolder(), gPrefs->pinnaclePatientFilename);
    if (path.isEmpty())
        return;
    ClearRows(planList());
    UpdateTrialListHeading();
    UpdateBeamListHeading();
    auto tree = std::make_shared<PinnacleElementList>();
    QString error;
    if (!ParsePinnacleFile(path, *tree, error)) {
        ShowMessage(QStringLiteral("The patient file \"%1\" could not be read.").arg(path), error,
                    MessageIcon::Caution);
        return;
    }
    const PinnacleIdentity identity = ReadPatientIdentity(tree);
    // A copy of another patient's file (an earlier fetch, or a local copy) is never taken
    // for the patient the user chose.
    if (identity.patientID.trimmed() != m_fetchedPatientID.trimmed()) {
        ShowMessage(QStringLiteral("The patient file does not belong to the patient chosen."),
                    QStringLiteral("The row chosen is patient %1, the file \"%2\" names patient "
                                   "%3. Nothing was taken from it.")
                        .arg(m_fetchedPatientID, path, identity.patientID),
                    MessageIcon::Caution);
        return;
    }
    const std::shared_ptr<PatientClass> patient = CurrentPatient();
    if (!patient)
        return;
    // What the server gives: the file's values, the doctor from the patient's row when the
    // file names none. Only these replace the open patient's; a blank never wipes a value.
    const QString lastFirst = identity.name;
    const bool nameGiven = !QString(lastFirst).remove(u',').trimmed().isEmpty();
    const QString doctor =
        identity.doctor.trimmed().isEmpty() ? m_fetchedDoctor.trimmed() : identity.doctor;
    QStringList replaced;
    if (nameGiven)
        replaced << QStringLiteral("name");
    if (!identity.id.trimmed().isEmpty())
        replaced << QStringLiteral("ID");
    if (!identity.comment.trimmed().isEmpty())
        replaced << QStringLiteral("comment");
    if (!doctor.isEmpty())
        replaced << QStringLiteral("doctor");
    if (identity.genderGiven)
        replaced << QStringLiteral("gender");
    const bool otherName = nameGiven && !patient->name.isEmpty() && patient->name != lastFirst;
    const bool otherID =
        !identity.id.trimmed().isEmpty() && !patient->id.isEmpty() && patient->id != identity.id;
    if ((otherName || otherID) && PatientHoldsData(*patient) &&
        AskQuestion(QStringLiteral("Replace %1 by %2 from the planning server?")
                        .arg(PatientWording(patient->name, patient->id),
                             PatientWording(nameGiven ? lastFirst : QString(), identity.id)),
                    QStringLiteral("The %1 of the open patient %2 replaced; its fields stay as "
                                   "they are.")
                        .arg(JoinWithAnd(replaced),
                             replaced.size() == 1 ? QStringLiteral("is") : QStringLiteral("are")),
                    {QStringLiteral("Replace"), QStringLiteral("Cancel")}, 1, 1) != 0)
        return;

    gPinnaclePatientFile = tree;
    if (nameGiven)
        patient->name = lastFirst;
    if (!identity.id.trimmed().isEmpty())
        patient->id = identity.id;
    if (!identity.comment.trimmed().isEmpty())
        patient->comment = identity.comment;
    if (!doctor.isEmpty())
        patient->doctor = doctor;
    if (identity.genderGiven)
        patient->gender = identity.gender;
    // The identity taken is another writer of what the boxes show: a new showing, so no box
    // undoes into a value typed for the patient replaced. The lists filled now are for the
    // patient the planning patient is taken into, which stays the same opening.
    MarkPatientEdited(*patient);
    TakeOpenPatient();
    ShowText(patientName(), patient->name);
    ShowText(patientID(), patient->id);
    ShowText(comment(), patient->comment);
    ShowText(this->doctor(), patient->doctor);
    UpdateButtons(gSetup);
    Call(Host().updatePatientName);
    Call(Host().updatePatientID);
    Call(Host().updateDoctor);
    Call(Host().updateSummary);

    bool found = false;
    const std::vector<QStringList> rows = ReadPlanRows(tree, found);
    if (!found)
        return;
    ShowRows(planList(), rows, {kPlanCreated, kPlanUpdated}, {});
    SortList(planList(), kPlanID, Qt::AscendingOrder);
    planListDirty = false;
}

void PatientWndw::SelectPinnaclePlan()
{
    // A plan row of a planning patient taken into another patient is gone before it is read,
    // and without a plan row no plan is read (not even the local copy of one).
    FollowOpenPatient();
    const int row = SelectedRow(planList());
    const std::shared_ptr<PatientClass> patient = CurrentPatient();
    if (row < 0 || !patient)
        return;
    // Choosing a plan only browses: the current field changes when a beam of the plan is
    // loaded into it (which names it after its trial and beam), never before, so a choice
    // left without an import leaves the field as it was.
    // The plan's dosimetrist is the patient's resident; its planner the planner.
    const std::tuple<int, QString PatientClass::*, TextField *> copies[] = {
        {kPlanDosimetrist, &PatientClass::resident, resident()},
        {kPlanPlanner, &PatientClass::planner, planner()},
        {kPlanComment, &PatientClass::comment, comment()}};
    bool changed = false;
    for (auto [column, member, field] : copies) {
        const QString text = Cell(planList(), row, column);
        if (text.isEmpty() || (*patient).*member == text)
            continue;
        (*patient).*member = text;
        ShowText(field, text);
        changed = true;
    }
    UpdateTrialListHeading();
    UpdateBeamListHeading();
    // Only a patient the plan's row changed has changes to save; the boxes then show it anew.
    if (changed) {
        MarkPatientEdited(*patient);
        TakeOpenPatient();
    }
    Call(Host().updatePatientName);
    Call(Host().updatePatientID);
    Call(Host().updateDoctor);
    Call(Host().updateSummary);
    GetPinnaclePlan();
}

// ---- Trial list ----

bool PatientWndw::trialList_MouseDown(ListBox *, int32_t, int32_t)
{
    trialListClicked = true;
    return false;
}

void PatientWndw::trialList_Change(ListBox *control)
{
    if (!TakeFlag(trialListClicked))
        return;
    if (control->rowCount() == 0) {
        ShowMessage(QStringLiteral("You must first select a plan"));
        return;
    }
    SelectPinnacleTrial();
}

void PatientWndw::UpdateTrialListHeading()
{
    ClearRows(trialList());
    QString first = QStringLiteral("For Plan_?");
    const int row = SelectedRow(planList());
    if (row >= 0) {
        first = QStringLiteral("For Plan_") + Cell(planList(), row, kPlanID);
        const QString name = Cell(planList(), row, kPlanName);
        if (!name.isEmpty())
            first += QStringLiteral(" (") + name + QStringLiteral(")");
    }
    trialList()->SetHeading(0, first);
    trialList()->SetHeading(1, QStringLiteral("Created"));
    trialList()->SetHeading(2, QStringLiteral("Updated"));
    FitColumns(trialList());
}

void PatientWndw::FitColumns(ListBox *list)
{
    if (QTableWidgetItem *item = list->horizontalHeaderItem(0))
        item->setToolTip(item->text());
    list->FitColumnsToTexts();
}

void PatientWndw::UpdateTrialList()
{
    if (!trialListDirty)
        return;
    trialListDirty = false;
    UpdateTrialListHeading();
    UpdateBeamListHeading();
    gPinnaclePlanValid = false;
    if (!LoadPinnaclePlanTrialFile())
        return;
    ShowRows(trialList(), ReadTrialRows(gPinnaclePlanFile), {1, 2}, {});
    SortList(trialList(), 0, Qt::AscendingOrder);
}

void PatientWndw::SelectPinnacleTrial()
{
    FollowOpenPatient();
    beamListDirty = true;
    UpdateBeamList();
}

// ---- Beam list and import ----

bool PatientWndw::beamList_MouseDown(ListBox *, int32_t, int32_t)
{
    beamListClicked = true;
    return false;
}

void PatientWndw::beamList_Change(ListBox *control)
{
    if (!TakeFlag(beamListClicked))
        return;
    if (control->rowCount() == 0)
        ShowMessage(QStringLiteral("You must first select a trial"));
}

void PatientWndw::UpdateBeamListHeading()
{
    ClearRows(beamList());
    const int row = SelectedRow(trialList());
    const QString first = row < 0 ? QStringLiteral("For trial ?")
                                  : QStringLiteral("For trial ") + Cell(trialList(), row, 0);
    const QStringList headings{first,
                               QStringLiteral("Modality"),
                               QStringLiteral("Energy"),
                               QStringLiteral("Gantry"),
                               QStringLiteral("Wedge or Cone"),
                               QStringLiteral("Orientation"),
                               QStringLiteral("MLC")};
    for (int c = 0; c < headings.size(); ++c)
        beamList()->SetHeading(c, headings.at(c));
    FitColumns(beamList());
}

void PatientWndw::UpdateBeamList()
{
    if (!beamListDirty)
        return;
    const QString trialName = SelectedCell(trialList(), 0);
    if (SelectedRow(trialList()) < 0)
        return;
    gPinnaclePlanValid = false;
    gPinnacleSetupValid = false;
    gPinnaclePlanInfoValid = false;
    if (!LoadPinnaclePlanTrialFile())
        return;
    const auto trial =
        GetNamedPinnacleStructure(gPinnaclePlanFile, QStringLiteral("Trial"), trialName);
    if (!trial)
        return;
    UpdateBeamListHeading();
    ShowRows(beamList(), ReadBeamRows(trial), {}, {kBeamGantry});
    SortList(beamList(), kBeamName, Qt::AscendingOrder);
    beamListDirty = false;
}

void PatientWndw::OneBeamBtn_Action(PushButton *)
{
    SelectPinnacleBeam();
}

void PatientWndw::AllBeamsBtn_Action(PushButton *)
{
    SelectAllPinnacleBeams();
}

void PatientWndw::SelectPinnacleBeam()
{
    FollowOpenPatient();
    std::shared_ptr<FieldClass> field;
    if (!GetCurrentField(field))
        return;
    if (SelectedRow(trialList()) < 0) {
        ShowMessage(QStringLiteral("You must first select a trial and a beam"));
        return;
    }
    if (SelectedRow(beamList()) < 0) {
        ShowMessage(QStringLiteral("You must first select a beam"));
        return;
    }
    const std::vector<std::pair<std::shared_ptr<FieldClass>, QString>> beams = {
        {field, SelectedCell(beamList(), kBeamName)}};
    if (!MayReplaceFields(beams, SelectedCell(trialList(), 0)))
        return;
    InstallBeams(beams, SelectedCell(trialList(), 0));
}

bool PatientWndw::MayReplaceFields(
    const std::vector<std::pair<std::shared_ptr<FieldClass>, QString>> &beams, const QString &trial)
{
    QStringList built;
    for (const auto &[field, beam] : beams)
        if (field && FieldHoldsWork(*field))
            built << FieldWording(*field);
    if (built.isEmpty())
        return true;
    const QString text = beams.size() == 1
                             ? QStringLiteral("Replace %1 by the beam \"%2\" of the trial \"%3\"?")
                                   .arg(built.first(), beams.front().second, trial)
                             : QStringLiteral("Replace %1 by beams of the trial \"%2\"?")
                                   .arg(JoinWithAnd(built), trial);
    // Cancel is the default: the field's own settings are lost once replaced.
    return AskQuestion(text,
                       built.size() == 1 ? QStringLiteral("The field holds settings of its own; "
                                                          "they are lost when it is replaced.")
                                         : QStringLiteral("These fields hold settings of their "
                                                          "own; they are lost when replaced."),
                       {QStringLiteral("Replace"), QStringLiteral("Cancel")}, 1, 1) == 0;
}

void PatientWndw::SelectAllPinnacleBeams()
{
    FollowOpenPatient();
    const std::shared_ptr<PatientClass> patient = CurrentPatient();
    if (!patient)
        return;
    if (SelectedRow(trialList()) < 0) {
        ShowMessage(QStringLiteral("You must first select a trial"));
        return;
    }
    const int rows = beamList()->rowCount();
    if (rows == 0)
        return;
    // Row i becomes field i, in the order shown; a patient has no field for rows beyond.
    std::vector<std::pair<std::shared_ptr<FieldClass>, QString>> beams;
    QStringList left;
    for (int i = 0; i < rows; ++i) {
        const QString name = Cell(beamList(), i, kBeamName);
        if (i < PatientClass::kNumFields && size_t(i) < patient->field.size() &&
            patient->field[size_t(i)])
            beams.push_back({patient->field[size_t(i)], name});
        else
            left << name;
    }
    if (!MayReplaceFields(beams, SelectedCell(trialList(), 0)))
        return;
    if (!left.isEmpty())
        ShowMessage(QStringLiteral("A patient holds %1 fields; these beams were not loaded: %2")
                        .arg(PatientClass::kNumFields)
                        .arg(left.join(QStringLiteral(", "))),
                    QString(), MessageIcon::Caution);
    InstallBeams(beams, SelectedCell(trialList(), 0));
}

bool PatientWndw::InstallBeams(
    const std::vector<std::pair<std::shared_ptr<FieldClass>, QString>> &beams, const QString &trial)
{
    const PinnaclePlanTrees trees = LoadPinnaclePlanTrees();
    QStringList notes;
    bool any = false;
    for (const auto &[field, beam] : beams) {
        const BeamMapping mapping = InstallBeamData(*field, trees, trial, beam);
        if (!mapping.field) {
            notes << QStringLiteral("%1: not loaded: %2").arg(beam, mapping.refusal);
            continue;
        }
        *field = *mapping.field;
        // An import is an edit of the field like any other: the patient is unsaved, the field's
        // raster, rays and dose matrix are out of date, its rules apply, and, another writer
        // than a box's typing, the boxes show it anew, whatever their text.
        MarkFieldEdited(field, ImportedFieldKeys());
        any = true;
        for (const QString &warning : mapping.warnings)
            notes << QStringLiteral("%1: %2").arg(beam, warning);
    }
    std::shared_ptr<FieldClass> current;
    if (any && GetCurrentField(current)) {
        ValidateFieldPicture(current);
        Call(Host().showCurrentField);
    }
    if (!notes.isEmpty())
        ShowMessage(
            QStringLiteral("Some beams of the trial \"%1\" need your attention.").arg(trial),
            notes.join(u'\n'), MessageIcon::Caution);
    return any;
}
