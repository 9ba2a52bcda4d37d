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
