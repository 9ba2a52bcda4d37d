#pragma once

#include <QString>
#include <QStringView>

// The most characters of a file's or a server's text that a message shows. A message quotes its
// input so the user can find the place; a whole damaged line (megabytes, a binary file read as
// text) would only freeze the message box that should explain it.
inline constexpr qsizetype kMaxQuotedChars = 80;

// `text` as a message quotes it: whole when it has at most `maxChars` characters, otherwise its
// first `maxChars` characters followed by "…". A cut never splits a surrogate pair, and line
// breaks and other control characters become blanks, so the quote stays on one line.
QString QuoteInput(QStringView text, qsizetype maxChars = kMaxQuotedChars);
