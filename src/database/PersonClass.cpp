#include "database/PersonClass.h"

void PersonClass::Init()
{
    address.clear();
    email = false;
    name.clear();
    mailDays = QStringLiteral("23456");
    mailSent = 0.0;
    storedName.clear();
}
