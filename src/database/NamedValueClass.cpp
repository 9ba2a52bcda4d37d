/*
 * Resets a field label and turns its name into the one-column row that a list pane shows and
 * edits, and back.
 */
#include "database/NamedValueClass.h"

void NamedValueClass::Init()
{
    name.clear();
    value = 0.0;
    storedName.clear();
}

QStringList NamedValueClass::PaneTexts() const
{
    return {name};
}

void NamedValueClass::TakePaneTexts(const QStringList &texts)
{
    name = texts.value(0);
}

QStringList NamedValueClass::PaneColumns()
{
    return {QStringLiteral("Name")};
}
