#include "database/StaffListLoading.h"

#include "core/DatabaseState.h"
#include "core/PrefsClass.h"
#include "core/SettingsState.h"
#include "database/NamedValueListClass.h"
#include "database/PersonsListClass.h"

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
