#include "database/PersonsListClass.h"

void PersonsListClass::Init()
{
    numPersons = 0;
    persons.clear();
}
