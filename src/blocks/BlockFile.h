#pragma once
// Block files: a block polygon stored relative to the jaw opening, so a shape saved on one
// field is put back stretched to the jaws of the field it is opened on. ASCII text in three
// lines: "VekBlock"; the point line (the vertex count, then for each vertex a TAB, its
// normalized x, a TAB and its normalized y, each "-#.000", then a CR); "VekBlockEOF".
// Normalized coordinates are those of BlockGeometry.h: -1 and +1 on the jaw edges.

#include "blocks/BlockGeometry.h"
#include "platform/FileLimits.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

// The point line of the block on `jaws`, its closing CR included.
QString BlockPointLine(const BlockClass &block, const JawFrame &jaws);
// The whole file: the three lines, each ended by LF.
QByteArray BlockFileText(const BlockClass &block, const JawFrame &jaws);

// A file's bytes as lines: a line ends at a CR, an LF or a CR LF pair. An empty file gives one
// empty line.
QStringList SplitFileLines(const QByteArray &bytes);

// Reads the file at `path` as lines (SplitFileLines) when it is within `limits`. A file that
// cannot be read, or is beyond them, is refused with a message naming it as `kindName` ("block
// file") with the cause: false, `lines` untouched.
bool ReadFileLinesWithin(const QString &path, const FileLimits &limits, const QString &kindName,
                         QStringList &lines);

// What a block file can hold: BlockClass::kMaxPoints (10 000) vertices of two coordinates,
// each a TAB and a number, written "-#.000" (6 characters) and read as any number text, which
// 24 characters hold with sign and exponent: 500 000 bytes and two short lines; 1 MiB is twice
// that. Its three lines, and a few blank ones an editor may leave after them.
inline constexpr FileLimits kBlockFileLimits{"a block file", qint64(1) << 20, 16};

// Reads the block file at `path` as lines (SplitFileLines). A file that cannot be read, or is
// beyond kBlockFileLimits, is refused with a message naming it and the cause: false, `lines`
// untouched.
bool ReadBlockFileLines(const QString &path, QStringList &lines);

// Reads a block file's lines into a fresh normalized shape. Accepted only when the first line
// is "VekBlock" (any letter case), the point line's count is a whole number from 1 to
// BlockClass::kMaxPoints and exactly 2 x count finite coordinates follow it. Otherwise false,
// with `error` "File not recognized " followed by the first line (a wrong first line) or by the
// point line's count text, and `shape` untouched.
bool ParseBlockFile(const QStringList &lines, NormalizedShape &shape, QString &error);

// The farthest a vertex read from a block file may lie from the beam axis, on either axis, cm
// in the isocentre plane. No jaw opens past 20 cm and the editor's shapes stay within 40 cm of
// the axis, but a vertex dragged off the canvas may lie further out and is a shape the user
// made; only a vertex beyond ten metres, past any drag on a screen, is taken as damage.
constexpr double kMaxBlockFileReach = 1000.0;

// Whether the normalized shape of a parsed block file, put on `jaws` (the field it is opened
// on), gives vertices that are finite and within kMaxBlockFileReach of the axis. A normalized
// value that is finite on its own can still land out of range (1e308 times a half-extent of
// 5 cm is infinite). When it does not fit: false, with `error` "File not recognized " and the
// point line, the vertex and where it would land.
bool BlockFileShapeFits(const NormalizedShape &shape, const JawFrame &jaws, QString &error);
