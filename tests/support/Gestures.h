#pragma once

// The gestures a user makes on the program's controls, for every window test: typing over a
// field, a click on a button, a row of a list or a row of an open popup menu, a menu row chosen
// with the arrow keys, a step of the up/down arrows. Each goes through the control's own event
// handling, so what a test sees is what the user's gesture does.

#include <QPoint>
#include <QString>
#include <functional>

class BlockWndw;
class ListBox;
class PopupMenu;
class PrefWndw1;
class QAbstractButton;
class QWidget;
class TextField;
class UpDownArrows;

namespace gestures {

// Replaces a text field's whole text by typing: select all, delete, then one key per character.
void Type(TextField *field, const QString &text);

// A left click a few pixels in from the button's left edge, half-way down: on the face of a
// push or bevel button and on the mark of a radio button or check box, whose text may end well
// before the button's middle.
void Click(QAbstractButton *button);

// The same click as the window system delivers it: to the button's window, which passes it
// to the button. Qt drops it when a modal window blocks that window, as it drops the user's.
void ClickThroughWindow(QAbstractButton *button);

// Ctrl+Z typed in a text field, which takes the focus first.
void PressUndo(TextField *field);

// A left click at `at` (widget coordinates), press and release.
void ClickAt(QWidget *widget, QPoint at);

// Chooses a popup menu's row with the keyboard: the menu takes the focus, then Down or Up until
// the row is current. A row that the menu does not hold fails the test.
void ChooseRow(PopupMenu *menu, const QString &text);
void ChooseRow(PopupMenu *menu, int row);

// Opens the popup menu's list and clicks the row with the mouse.
void ClickMenuRow(PopupMenu *menu, const QString &text);

// A click in the middle of a list's cell, the row scrolled into view first.
void ClickListRow(ListBox *list, int row, int column = 0);

// Types `text` into the cell editor a list has open (after its Add) and ends the edit with
// Return. A list without an open editor fails the test.
void TypeIntoListEditor(ListBox *list, const QString &text);

// Retypes a text cell of a list as a user does from the keyboard: the cell made current, F2
// opens its editor, `text` replaces what it held ("" clears it), Return ends the edit.
void RetypeListCell(ListBox *list, int row, int column, const QString &text);

// Opens the block editor on the current field over `parent`, runs `script` inside it once it
// shows (the script ends with OK or Cancel; one cut short by a failed assertion is cancelled) and
// answers what the editor answered: true for OK.
bool RunBlockEditor(QWidget *parent, const std::function<void(BlockWndw &)> &script);

// File > Preferences over `parent` (may be null): `script` runs in the window once it shows, and
// OK closes the window when the script left it open. A script that never ran fails the test.
void RunPreferences(QWidget *parent, const std::function<void(PrefWndw1 &)> &script);

// In the block editor, as a user adds a dose point: Add, then x and y (cm at the isocentre) and
// `depth` (cm) typed as both its calculation and its physical depth.
void AddDosePoint(BlockWndw &editor, const QString &x, const QString &y, const QString &depth);

// One click on the up or the down arrow, with Control held when `control` is set.
void Arrow(UpDownArrows *arrows, bool up, bool control = false);

} // namespace gestures
