#pragma once

#include <QString>
#include <QStringList>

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

    // What the field labels pane shows of the label: its name.
    QStringList PaneTexts() const;
    // Takes the name from a pane's row; the value stays.
    void TakePaneTexts(const QStringList &texts);
    // The table column of that text.
    static QStringList PaneColumns();
};
