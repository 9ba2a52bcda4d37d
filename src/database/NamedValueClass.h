#pragma once

#include <QString>

// One learned field label and the number that travels with it.
class NamedValueClass
{
public:
    QString name; // the label text; the key of its table row
    double value = 0.0;

    void Init();
};
