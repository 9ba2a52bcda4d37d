/*
 * Resets a staff entry to its defaults and maps it to and from the four texts of a pane row, in
 * the column order PaneColumns gives.
 */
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

QStringList PersonClass::PaneTexts() const
{
    return {name, email ? QStringLiteral("true") : QStringLiteral("false"), mailDays, address};
}

void PersonClass::TakePaneTexts(const QStringList &texts)
{
    name = texts.value(0);
    // Only the exact text "true" sets the flag; "True" or "1" from a pane clears it, unlike a file
    // read.
    email = texts.value(1) == QStringLiteral("true");
    mailDays = texts.value(2);
    address = texts.value(3);
}

QStringList PersonClass::PaneColumns()
{
    return {QStringLiteral("Name"), QStringLiteral("Email"), QStringLiteral("Maildays"),
            QStringLiteral("Address")};
}
