#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>

// Keyword lines: every beam-data file, table file and patient file is held as a list of lines
// (line 0 first, without line breaks) and queried by keyword. A line is split into fields at
// each TAB, numbered from 1; field 1 is the keyword. Keywords compare as whole texts without
// regard to letter case and nothing is trimmed. The first matching line wins.
//
// GetKeyWordValue searches only the read window gBufferOffset..gBufferNumLines (inclusive line
// indices, core/Globals.h), which each reader sets before its first look-up.

// Field `fieldNumber` of the first line of the read window whose keyword is `keyWord`: the
// empty text when that line has fewer fields, the text "0" when no line of the window has the
// keyword. The window is clipped to the lines that exist, so a window reaching past the end of
// the list can never read outside it.
QString GetKeyWordValue(const QStringList &lines, const QString &keyWord, int32_t fieldNumber);

// Index of the first line of the whole list (the read window is ignored) whose keyword is
// `keyWord`; -1 when there is none.
int32_t GetKeyWordLineIndex(const QStringList &lines, const QString &keyWord);

// True when field 1 of `line` equals `keyWord` without regard to letter case.
bool KeyWordMatches(const QString &line, const QString &keyWord);

// Field `fieldNumber` (from 1) of `line`; the empty text when the line has fewer fields.
QString KeyWordLineField(const QString &line, int32_t fieldNumber);
