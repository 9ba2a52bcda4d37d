#include "database/StaffListLoading.h"

#include "core/DatabaseState.h"
#include "core/PrefsClass.h"
#include "core/SettingsState.h"
#include "database/DatabaseConnection.h"
#include "database/NamedValueListClass.h"
#include "database/PersonsListClass.h"
#include "platform/MessageGateway.h"

namespace {

const QString kDoctorsFile = QStringLiteral("VekDoctors.txt");
const QString kResidentsFile = QStringLiteral("VekResidents.txt");
const QString kPlannersFile = QStringLiteral("VekPlanners.txt");
const QString kFieldLabelsFile = QStringLiteral("VekFieldLabels.txt");
const QString kDoctorsTable = QStringLiteral("Doctors");
const QString kResidentsTable = QStringLiteral("Residents");
const QString kPlannersTable = QStringLiteral("Planners");
const QString kFieldLabelsTable = QStringLiteral("FieldLabels");

// The flag of the live record, or the file store when there is no record yet.
bool Flag(bool PrefsClass::*flag)
{
    return gPrefs && (*gPrefs).*flag;
}

// The list kept in `table`, its file and its flag; null when `table` names none.
struct KeptList
{
    PersonsListClass *staff = nullptr;
    NamedValueListClass *labels = nullptr;
    QString fileName;
    bool useTable = false;
};

KeptList ListOfTable(const QString &table)
{
    const struct
    {
        const QString &table;
        std::shared_ptr<PersonsListClass> *staff;
        const QString &fileName;
        bool PrefsClass::*flag;
    } staff[] = {
        {kDoctorsTable, &gDoctors, kDoctorsFile, &PrefsClass::doctorsSQL},
        {kResidentsTable, &gResidents, kResidentsFile, &PrefsClass::residentsSQL},
        {kPlannersTable, &gPlanners, kPlannersFile, &PrefsClass::plannersSQL},
    };
    for (const auto &entry : staff)
        if (table == entry.table)
            return {entry.staff->get(), nullptr, entry.fileName, Flag(entry.flag)};
    if (table == kFieldLabelsTable)
        return {nullptr, gFieldLabels.get(), kFieldLabelsFile, Flag(&PrefsClass::fieldLabelsSQL)};
    return {};
}

} // namespace

void LoadDoctors()
{
    if (gDoctors)
        gDoctors->Load(kDoctorsFile, Flag(&PrefsClass::doctorsSQL), kDoctorsTable);
}

void LoadResidents()
{
    if (gResidents)
        gResidents->Load(kResidentsFile, Flag(&PrefsClass::residentsSQL), kResidentsTable);
}

void LoadPlanners()
{
    if (gPlanners)
        gPlanners->Load(kPlannersFile, Flag(&PrefsClass::plannersSQL), kPlannersTable);
}

void LoadPhysicists()
{
    if (gPhysicists)
        gPhysicists->Load(kPlannersFile, Flag(&PrefsClass::plannersSQL), kPlannersTable);
}

void LoadFieldLabels()
{
    if (gFieldLabels)
        gFieldLabels->Load(kFieldLabelsFile, Flag(&PrefsClass::fieldLabelsSQL), kFieldLabelsTable);
}

bool SaveDoctors()
{
    return gDoctors && gDoctors->Save(kDoctorsFile, Flag(&PrefsClass::doctorsSQL), kDoctorsTable);
}

bool SaveResidents()
{
    return gResidents &&
           gResidents->Save(kResidentsFile, Flag(&PrefsClass::residentsSQL), kResidentsTable);
}

bool SavePlanners()
{
    return gPlanners &&
           gPlanners->Save(kPlannersFile, Flag(&PrefsClass::plannersSQL), kPlannersTable);
}

bool SaveFieldLabels()
{
    return gFieldLabels && gFieldLabels->Save(kFieldLabelsFile, Flag(&PrefsClass::fieldLabelsSQL),
                                              kFieldLabelsTable);
}

bool SaveListPaneChanges(const QString &table, const std::vector<const void *> &filledFrom,
                         const std::vector<PaneRow> &rows, const PaneSaveOptions &options)
{
    const KeptList list = ListOfTable(table);
    if (list.staff)
        return list.staff->SavePaneChanges(filledFrom, rows, list.fileName, list.useTable, table,
                                           options);
    if (list.labels)
        return list.labels->SavePaneChanges(filledFrom, rows, list.fileName, list.useTable, table,
                                            options);
    return false;
}

void TakeListPaneChanges(const QString &table, const std::vector<const void *> &filledFrom,
                         const std::vector<PaneRow> &rows)
{
    const KeptList list = ListOfTable(table);
    if (list.staff)
        list.staff->TakePaneChanges(filledFrom, rows);
    if (list.labels)
        list.labels->TakePaneChanges(filledFrom, rows);
}

void ReloadListKeepingUnsaved(const QString &table)
{
    const KeptList list = ListOfTable(table);
    if (!list.useTable)
        return;
    if (list.staff)
        list.staff->ReadFromDatabase(table, true);
    if (list.labels)
        list.labels->ReadFromDatabase(table, true);
}

bool SaveLearntFieldLabel(int32_t index)
{
    if (!gFieldLabels)
        return false;
    if (Flag(&PrefsClass::fieldLabelsSQL))
        return gFieldLabels->AddUserToDatabase(index, kFieldLabelsTable);
    return SaveFieldLabels();
}

void LearnFieldLabel(const QString &text)
{
    if (!gFieldLabels)
        return;
    for (const auto &item : gFieldLabels->items)
        if (item && item->name.compare(text, Qt::CaseInsensitive) == 0) {
            ShowMessage(text + QStringLiteral(" is already available in the list."));
            return;
        }
    auto label = std::make_shared<NamedValueClass>();
    label->Init();
    label->name = text;
    gFieldLabels->items.push_back(label);
    gFieldLabels->numItems = int32_t(gFieldLabels->items.size());
    // The list's own save names the file or table that failed; the label stays usable until
    // the program quits. A commit whose outcome is unknown has been said as such: the server may
    // yet keep the label, so it is not said again as a label that could not be saved.
    // A save that found no database to reach says nothing itself: the cause and the way back
    // (an error closed the connection earlier, connect again) are told here.
    const UnknownCommitWatch unknown;
    const bool inTable = Flag(&PrefsClass::fieldLabelsSQL);
    const QString unreachable = inTable ? DatabaseUnreachableText() : QString();
    // Only the label learnt is written to a table: the rest of the list may be older than the
    // table (a row another user deleted meanwhile), and is not written back.
    if (!SaveLearntFieldLabel(gFieldLabels->numItems - 1) && !unknown.Said())
        ShowMessage(QStringLiteral("The label ") + text +
                        QStringLiteral(" was added to the list for this session but could not "
                                       "be saved."),
                    unreachable, MessageIcon::Caution);
}
