#pragma once

// The planning-system text files: the line grammar that classifies one line, the reader that
// builds the element tree of a whole file, and the stack of open blocks they share.
//
// A file is lines of `Tag = value;`, `Tag = "text";`, `Tag ={` (a block start) and `};` (a
// block end), with raw lines (rows of comma-separated numbers) inside point-list blocks.

#include <QString>
#include <cstdint>
#include <functional>
#include <memory>

class PinnacleElement;
class PinnacleElementList;

// What a planning file may hold before it is refused: a deeper nesting, a larger file or more
// lines are not a plan but a damaged or hostile file, and reading it would cost unbounded
// memory. Every line becomes one element of the tree (some 150 bytes even for an empty line),
// so the line limit bounds the tree: a million elements stay within about 150 MB, while the
// largest plans (a trial of many arcs, 60 leaf rows per control point) hold a few hundred
// thousand lines.
struct PinnacleParseLimits
{
    int32_t maxDepth = 64;              // blocks open at once
    qint64 maxBytes = qint64(64) << 20; // file size, bytes (64 MiB)
    qint64 maxLines = 1000000;          // lines, and so elements of the tree
};

// Classifies one line and fills the element's tag, value, type and container (a new empty
// child list for a block start, else null); level is left alone. Returns the type.
// Control characters count as blanks. Braces count only outside double quotes, so a quoted
// value holding "{" or "}" stays a quoted value; the first "=" splits tag from value.
int32_t GetPinnacleElement(const QString &line, PinnacleElement &element);

// How far a parse has come, in bytes of the file read (`done` of `total`, the file being read
// twice); false stops the parse.
using PinnacleParseProgress = std::function<bool(qint64 done, qint64 total)>;

// Reads the file at `path` (ISO Latin-1) into a fresh tree and, when the whole file was
// accepted, makes it the content of `root` (its earlier elements are dropped). False, with
// `root` unchanged, when the file cannot be read or is a folder, or `progress` stopped the parse
// (`error` empty: the callers decide whether that is worth a word), when it is no regular file,
// such as a named pipe or a device, which is never opened (`error` names the file and what it
// is), or when it exceeds `limits` or changed while it was read (`error` says why, naming the
// file).
// The file is read a block at a time, twice: first its lines, nesting and the size of each
// block are counted (so a file over a limit is refused before anything is stored), then each
// block's elements are stored in one piece of their exact size. The parse so takes about the
// tree's own size and no copy of the file: some 250 bytes a line of 66 characters.
// Unbalanced blocks are no error: a stray block end returns to the top level and blocks still
// open at the end stay open. An empty file gives one raw line with an empty value.
bool ParsePinnacleFile(const QString &path, PinnacleElementList &root, QString &error,
                       const PinnacleParseLimits &limits = PinnacleParseLimits(),
                       const PinnacleParseProgress &progress = {});

// The stack of open blocks (gPDEStack), top at the back. PopPDE gives null, and changes
// nothing, when the stack is empty.
void PushPDE(const std::shared_ptr<PinnacleElementList> &list);
std::shared_ptr<PinnacleElementList> PopPDE();
