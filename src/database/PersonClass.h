#pragma once

#include <QString>
#include <QStringList>

// One member of staff in a staff list.
class PersonClass
{
public:
    QString address; // e-mail address
    bool email = false;
    QString name; // as listed and shown; the key of the person's table row
    QString mailDays = QStringLiteral("23456");
    double mailSent = 0.0; // seconds since 1 January 1904, local time
    // The Name of the table row this entry was read from or last saved to; empty for an entry
    // the table does not hold yet. A save renames that row when `name` differs.
    QString storedName;

    void Init();

    // What a staff-list pane shows of the person: name, e-mail flag ("true" or "false"), mail
    // days, address.
    QStringList PaneTexts() const;
    // Takes those four texts from a pane's row; every other member stays.
    void TakePaneTexts(const QStringList &texts);
    // The table column of each of those texts.
    static QStringList PaneColumns();
};
