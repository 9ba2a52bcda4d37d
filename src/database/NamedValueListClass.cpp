#include "database/NamedValueListClass.h"

void NamedValueListClass::Init()
{
    numItems = 0;
    items.clear();
}
