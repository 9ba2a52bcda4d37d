#pragma once

#include <QString>

// Sentences that the program joins from pieces (a name that may be empty, a phrase that begins
// or ends with a blank) leave stray blanks: "at  a depth", "isocenter .", "Field #: 1 ,". This
// puts the blanks of such a sentence right, line by line (line breaks are kept):
//   - a run of blanks becomes one blank, and a line's leading and trailing blanks go;
//   - no blank before ',', ';' or ')', none after '(';
//   - no blank before a '.' that ends a sentence (followed by a blank, a line break or the
//     end); a '.' followed by a digit is a number's decimal point (".985") and keeps its blank.
// Text between the blanks is never changed, so every number and word reads as before.
QString TidySpacing(const QString &text);
