/*
 * Fills the preferences controls from the model without running their change handlers. Each fill
 * does nothing for a null control, sets the value while a QSignalBlocker is in scope, and then
 * clears the control's user-edit flag. Menus keep each row's name as item data, and SelectedName
 * reads it back.
 */
#include "ui/prefs/PrefFill.h"

#include "ui/kit/CheckBox.h"
#include "ui/kit/ListBox.h"
#include "ui/kit/PagePanel.h"
#include "ui/kit/PopupMenu.h"
#include "ui/kit/TextArea.h"
#include "ui/kit/TextField.h"

#include <QSignalBlocker>

namespace {

void ClearFlag(bool *flag)
{
    if (flag)
        *flag = false;
}

} // namespace

// Returns true once per set: after one edit, the first call gives true and a second gives false.
bool TakeFlag(bool *flag)
{
    if (!flag || !*flag)
        return false;
    *flag = false;
    return true;
}

void FillText(TextField *field, const QString &text)
{
    if (!field)
        return;
    // An unchanged text is not set again.
    if (field->text() != text) {
        const QSignalBlocker blocker(field);
        field->setText(text);
    }
    ClearFlag(field->userEditFlag);
}

void FillText(TextArea *area, const QString &text)
{
    if (!area)
        return;
    {
        const QSignalBlocker blocker(area);
        area->SetText(text);
    }
    ClearFlag(area->userEditFlag);
}

void FillChecked(CheckBox *box, bool checked)
{
    if (!box)
        return;
    if (box->isChecked() != checked) {
        const QSignalBlocker blocker(box);
        box->setChecked(checked);
    }
    ClearFlag(box->userEditFlag);
}

void FillMenu(PopupMenu *menu, const std::vector<MenuRow> &rows, int selected)
{
    if (!menu)
        return;
    {
        const QSignalBlocker blocker(menu);
        menu->clear();
        for (const MenuRow &row : rows)
            menu->addItem(row.text, row.name);
        menu->setCurrentIndex(selected);
    }
    ClearFlag(menu->userEditFlag);
}

void FillRow(PopupMenu *menu, int row)
{
    if (!menu)
        return;
    {
        const QSignalBlocker blocker(menu);
        menu->setCurrentIndex(row);
    }
    ClearFlag(menu->userEditFlag);
}

QString SelectedName(const PopupMenu *menu)
{
    // A menu with no chosen row, index -1, gives an empty name rather than reading data.
    if (!menu || menu->currentIndex() < 0)
        return QString();
    return menu->currentData().toString();
}

MenuRow MissingRow(const QString &name)
{
    // For "Lab" the row shows "Lab (missing)", while SelectedName still gives "Lab".
    return {name + QStringLiteral(" (missing)"), name};
}

void ShowPane(ListBox *list, PagePanel *panel, int pane)
{
    // A pane outside the list's rows leaves its selection as it was, but still goes to the panel.
    if (list && pane >= 0 && pane < list->rowCount()) {
        const QSignalBlocker blocker(list);
        list->selectRow(pane);
        list->setCurrentCell(pane, 0);
    }
    if (panel)
        panel->SetValue(pane);
}
