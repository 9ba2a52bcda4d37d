#pragma once

// What a built form is checked against: whether a control is of the kind its form row names,
// and which user-edit flag it sets.

#include "ui/kit/FormFile.h"

class QObject;

// True when `control` is of the class the form builder makes for `kind`: a masked field is a
// text field that hides its characters, a plain text field one that shows them, a timer any
// QTimer.
bool HasKind(QObject *control, ControlKind kind);

// The user-edit flag a control sets when the user changes it, or null for a kind without one.
bool *UserEditFlagOf(QObject *control);
