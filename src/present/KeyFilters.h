#pragma once

// The key filters of the numeric text fields. A key-down handler first sets its field's
// user-edit flag, then hands the typed key to one of these and returns the answer unchanged:
// true refuses the key, which then never reaches the text field. The filters judge the single
// key, not the text already in the field (a second point or a misplaced minus sign passes);
// the field's change handler reads the text with the number reader (Val), which also covers
// pasted and dropped text.
//
// Keys are judged by the code of their first character, in the classic key-code convention:
// 28 to 31 the arrow keys, 8 backspace, 9 tab, 3 enter, 13 return, 27 escape, 127 forward
// delete.

#include <QString>
#include <cstdint>

// Key filter of the signed fields (jaws, off-axis prescription, dose-point position): accepts
// the arrows, backspace, tab, the digits, "-" and "."; any other key is refused after the
// platform beep.
bool AllNumeric(const QString &key);

// Key filter of the fields that take no negative value: as AllNumeric without "-"; a refused
// key is dropped silently.
bool PosNumeric(const QString &key);

// The key text that the filters expect for a key event of the desktop framework: qtKey is
// the event's key (a Qt::Key value), text the characters it typed. Arrows, backspace, tab,
// return, enter, escape and forward delete, which type no printable text, become their
// classic control code; any other key is its typed text (empty when it typed none, which both
// filters refuse).
QString KeyTextForFilter(int qtKey, const QString &text);

// Which filter a numeric text field uses: Signed fields (jaws, off-axis prescription,
// dose-point position) AllNumeric, Positive fields (every other numeric field) PosNumeric.
enum class NumericFieldKind { Signed, Positive };

// The one rule both filters apply, without a sound: true when the key (its classic code or
// typed text) may go into a field of that kind. Text fields also check each pasted or dropped
// character with it.
bool NumericKeyPasses(NumericFieldKind kind, const QString &key);

// The whole key-down decision of a numeric field for a key event (qtKey, text as in
// KeyTextForFilter): true when the key is refused. The handler sets its user-edit flag first.
bool NumericKeyRefused(NumericFieldKind kind, int qtKey, const QString &text);
