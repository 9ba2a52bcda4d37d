#pragma once

#include "platform/NumberFormat.h"
#include "platform/NumberParse.h"
#include "ui/kit/PopupMenu.h"
#include "ui/kit/TabPanel.h"
#include "ui/kit/TextField.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QStringList>

// Filling controls from the model. Every fill blocks the control's signals, so no change
// handler runs and nothing shown is ever written back into the field.

// Consumes a user-edit flag: true when it was set (the change came from the user).
inline bool TakeFlag(bool &flag)
{
    if (!flag)
        return false;
    flag = false;
    return true;
}

inline void ShowText(QWidget *control, const QString &text)
{
    if (auto *field = qobject_cast<QLineEdit *>(control)) {
        if (field->text() != text) {
            const QSignalBlocker blocker(field);
            field->setText(text);
        }
    } else if (auto *label = qobject_cast<QLabel *>(control)) {
        label->setText(text);
    } else if (auto *button = qobject_cast<QAbstractButton *>(control)) {
        button->setText(text);
    }
}

// Shows a number with a display mask. While the user is typing in the field (it holds its
// window's focus, active or not) and its text already reads as that number under the mask, the
// text is left as typed ("1" is not turned into "1.0" while "12" is being typed).
inline void ShowNumber(TextField *field, double value, const char *mask)
{
    if (!field)
        return;
    const QString shown = FormatNumber(value, QLatin1String(mask));
    const bool typing = field->hasFocus() || field->window()->focusWidget() == field;
    if (typing && FormatNumber(Val(field->text()), QLatin1String(mask)) == shown)
        return;
    ShowText(field, shown);
}

inline void ShowChecked(QAbstractButton *button, bool checked)
{
    if (button && button->isChecked() != checked) {
        const QSignalBlocker blocker(button);
        button->setChecked(checked);
    }
}

inline void ShowRow(PopupMenu *menu, int row)
{
    if (menu && menu->currentIndex() != row) {
        const QSignalBlocker blocker(menu);
        menu->setCurrentIndex(row);
    }
}

// Replaces a menu's rows and selects one, without raising its change handler. A menu that
// already holds exactly these rows keeps them (the unit and energy lists change only with the
// beam data, a field's wedge and tray lists with its beam): only the selection follows.
inline void FillMenu(PopupMenu *menu, const QStringList &rows, int selected)
{
    if (!menu)
        return;
    bool same = menu->count() == rows.size();
    for (int row = 0; same && row < rows.size(); ++row)
        same = menu->itemText(row) == rows[row];
    const QSignalBlocker blocker(menu);
    if (!same) {
        menu->clear();
        menu->addItems(rows);
    }
    menu->setCurrentIndex(selected);
}

// A page switch made by code never reaches the modality handler.
inline void ShowPage(TabPanel *panel, int page)
{
    if (!panel || panel->Value() == page)
        return;
    const auto handler = panel->Change;
    panel->Change = nullptr;
    panel->SetValue(page);
    panel->Change = handler;
}

// The text a menu shows for a stored name the beam data lack: kept, and marked missing.
inline QString MissingRow(const QString &name)
{
    return name + QStringLiteral(" (missing)");
}
