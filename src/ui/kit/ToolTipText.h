#pragma once

#include <QString>

// A tooltip for `lines` (one statement a line) that Qt wraps at a readable width: Qt wraps a
// tooltip's rich text at about eighty characters but draws a plain line as wide as it is, so a
// long cause would stretch across the screen. Each line starts a line of its own, and the text
// is escaped, so a "<" or "&" in it is shown as it is. Empty for empty `lines`.
QString WrappedToolTip(const QString &lines);
