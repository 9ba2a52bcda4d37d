#pragma once

#include <QString>

// One member of staff in a staff list.
class PersonClass
{
public:
    QString address; // e-mail address
    bool email = false;
    QString name; // as listed and shown; the key of the person's table row
    QString mailDays = QStringLiteral("23456");
    double mailSent = 0.0; // seconds since 1 January 1904, local time

    void Init();
};
