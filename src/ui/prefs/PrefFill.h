#pragma once

#include <QString>
#include <vector>

class CheckBox;
class ListBox;
class PagePanel;
class PopupMenu;
class TextArea;
class TextField;

// Filling the preferences window's controls from the model. Every fill changes the control
// with its signals blocked, so no change handler runs, and clears the control's user-edit flag:
// an edit the user made before the fill is gone with the text it was made in.

// Consumes a user-edit flag: true when it was set (the change came from the user).
bool TakeFlag(bool *flag);

void FillText(TextField *field, const QString &text);
void FillText(TextArea *area, const QString &text);
void FillChecked(CheckBox *box, bool checked);

// One row of a menu: the text shown and the name it stands for.
struct MenuRow
{
    QString text;
    QString name;
};
// Replaces the menu's rows and selects one.
void FillMenu(PopupMenu *menu, const std::vector<MenuRow> &rows, int selected);
// Selects a row of the menu.
void FillRow(PopupMenu *menu, int row);
// The name the menu's selected row stands for; empty when no row is selected.
QString SelectedName(const PopupMenu *menu);
// The row of a stored name that no row matches: kept, and marked missing.
MenuRow MissingRow(const QString &name);

// Selects row `pane` of the pane list and shows the same page.
void ShowPane(ListBox *list, PagePanel *panel, int pane);
