#include "database/NamedValueClass.h"

void NamedValueClass::Init()
{
    name.clear();
    value = 0.0;
    storedName.clear();
}
