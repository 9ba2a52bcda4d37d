#pragma once

// The database connection and the staff and field-label lists. Used on the main thread only.

#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

class PersonsListClass;
class NamedValueListClass;

// ---- Database connection ----
extern bool gSQLConnected;
extern bool gSQLServerConnected;
extern QString gConnectionID;
extern QString gConnectionAddress;
extern QString gConnectionUsername;

// ---- Staff lists and field labels ----
extern std::shared_ptr<PersonsListClass> gDoctors;
extern std::shared_ptr<PersonsListClass> gResidents;
extern std::shared_ptr<PersonsListClass> gPlanners;
extern std::shared_ptr<PersonsListClass> gPhysicists;
extern std::shared_ptr<NamedValueListClass> gFieldLabels;
