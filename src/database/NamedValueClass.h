#pragma once

#include <QString>

// One learned field label and the number that travels with it.
class NamedValueClass
{
public:
    QString name; // the label text; the key of its table row
    double value = 0.0;
    // The Name of the table row this label was read from or last saved to; empty when the
    // table does not hold it yet. A save renames that row when `name` differs.
    QString storedName;

    void Init();
};
