#include "planimport/PinnacleFileSyntax.h"

#include "core/ImportState.h"
#include "planimport/PinnacleElement.h"
#include "planimport/PinnacleElementList.h"
#include "platform/FileLimits.h"
#include "platform/TextDecoding.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <algorithm>
#include <vector>

namespace {

char16_t Unit(QChar c)
{
    return c.unicode();
}

char16_t Unit(char c)
{
    return char16_t(uchar(c));
}

// True when `ch` stands in `text` at or after `from` outside double quotes. The quote state is
// counted from the start of the line; an unclosed quote runs to the end of the line.
template <typename Text> bool ContainsOutsideQuotes(const Text &text, char16_t ch, qsizetype from)
{
    bool quoted = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = Unit(text[i]);
        if (c == u'"')
            quoted = !quoted;
        else if (c == ch && !quoted && i >= from)
            return true;
    }
    return false;
}

template <typename Text> qsizetype FirstEquals(const Text &text)
{
    for (qsizetype i = 0; i < text.size(); ++i)
        if (Unit(text[i]) == u'=')
            return i;
    return -1;
}

// The kind of a line as far as the tree's shape goes: a block end, a block start, a raw line
// (no "=") or a value. The characters that decide it are ASCII, alike in the file's bytes and in
// its decoded text, so the count of the blocks and the reading of their lines agree.
template <typename Text> int32_t ShapeOf(const Text &text, qsizetype &equals)
{
    equals = -1;
    if (ContainsOutsideQuotes(text, u'}', 0))
        return PinnacleElement::kBlockEnd;
    equals = FirstEquals(text);
    if (equals < 0)
        return PinnacleElement::kRawLine;
    if (ContainsOutsideQuotes(text, u'{', equals + 1))
        return PinnacleElement::kBlockStart;
    return PinnacleElement::kPlainValue;
}

// Tags recur on every line of their kind: each distinct tag of a file is kept once and shared by
// its elements, up to this many distinct tags (a file of ever new tags gains nothing by it).
constexpr qsizetype kSharedTags = 4096;

// Fills the element's tag, value and type from the line, as GetPinnacleElement does, but leaves
// its container alone; `tags`, when given, shares each tag with the elements before it.
int32_t ClassifyLine(const QString &line, PinnacleElement &element, QSet<QString> *tags)
{
    QString text = line;
    if (std::any_of(line.cbegin(), line.cend(), [](QChar c) { return c.unicode() < 32; })) {
        for (QChar &c : text) {
            if (c.unicode() < 32)
                c = u' ';
        }
    }
    qsizetype equals = -1;
    element.type = ShapeOf(text, equals);
    switch (element.type) {
    case PinnacleElement::kBlockEnd:
        element.tag = QStringLiteral("EOD");
        element.value = QStringLiteral("0");
        return element.type;
    case PinnacleElement::kRawLine:
        element.tag = QStringLiteral("Raw");
        element.value = text.trimmed();
        return element.type;
    default:
        break;
    }
    element.tag = text.left(equals).trimmed();
    if (tags) {
        if (const auto known = tags->constFind(element.tag); known != tags->cend())
            element.tag = *known;
        else if (tags->size() < kSharedTags)
            tags->insert(element.tag);
    }
    if (element.type == PinnacleElement::kBlockStart) {
        element.value = QStringLiteral("0");
        return element.type;
    }
    QString rest = text.mid(equals + 1);
    if (rest.contains(u'"')) {
        // Quotes are no delimiters: a ";" between them becomes a blank like the final one.
        element.type = PinnacleElement::kQuotedString;
        element.value = rest.replace(u';', u' ').replace(u'"', u' ').trimmed();
    } else {
        element.value = rest.replace(u';', u' ').trimmed();
    }
    return element.type;
}

QString SizeText(qint64 bytes)
{
    const qint64 mebibyte = qint64(1) << 20;
    if (bytes > 0 && bytes % mebibyte == 0)
        return QStringLiteral("%1 MiB").arg(bytes / mebibyte);
    return QStringLiteral("%1 bytes").arg(bytes);
}

QString TooLargeText(const QString &path, qint64 limit)
{
    return QStringLiteral("The planning file \"%1\" is larger than %2 and was not read.")
        .arg(QDir::toNativeSeparators(path), SizeText(limit));
}

enum class Walk { kDone, kUnreadable, kTooLarge, kStopped };

// Calls `line` with each line of `file` from its start, without its line break (a line ends at
// CR LF, LF or CR; a final line break adds no empty line), and the file position after it. The
// file is read a block at a time, so no copy of it is ever held; a line that runs past a block
// is gathered whole. More than `maxBytes` is never read.
Walk ForEachLine(QFile &file, qint64 maxBytes,
                 const std::function<bool(QByteArrayView, qint64)> &line)
{
    if (!file.seek(0))
        return Walk::kUnreadable;
    constexpr qint64 kBlockBytes = qint64(1) << 20;
    QByteArray block(kBlockBytes, Qt::Uninitialized);
    QByteArray pending;
    bool afterCR = false;
    qint64 read = 0;
    for (;;) {
        const qint64 got = file.read(block.data(), std::min(kBlockBytes, maxBytes + 1 - read));
        if (got < 0)
            return Walk::kUnreadable;
        if (got == 0)
            break;
        read += got;
        if (read > maxBytes)
            return Walk::kTooLarge;
        const char *data = block.constData();
        qsizetype start = afterCR && data[0] == '\n' ? 1 : 0;
        afterCR = false;
        for (qsizetype i = start; i < got; ++i) {
            const char c = data[i];
            if (c != '\n' && c != '\r')
                continue;
            bool goOn = true;
            if (pending.isEmpty()) {
                goOn = line(QByteArrayView(data + start, i - start), read - got + i + 1);
            } else {
                pending.append(data + start, i - start);
                goOn = line(pending, read - got + i + 1);
                pending.clear();
            }
            if (!goOn)
                return Walk::kStopped;
            if (c == '\r') {
                if (i + 1 < got)
                    i += data[i + 1] == '\n' ? 1 : 0;
                else
                    afterCR = true;
            }
            start = i + 1;
        }
        pending.append(data + start, got - start);
    }
    if (!pending.isEmpty() && !line(pending, read))
        return Walk::kStopped;
    return Walk::kDone;
}

// A list of the tree being built, with the one piece that holds its elements, sized by the
// first reading.
struct OpenList
{
    std::shared_ptr<PinnacleElementList> list;
    std::shared_ptr<PinnacleElement[]> elements;
    int32_t size = 0;
    int32_t used = 0;
};

OpenList NewList(int32_t size)
{
    OpenList open;
    open.list = std::make_shared<PinnacleElementList>();
    open.list->item.reserve(size_t(size));
    if (size > 0)
        open.elements = std::make_shared<PinnacleElement[]>(size_t(size));
    open.size = size;
    return open;
}

} // namespace

int32_t GetPinnacleElement(const QString &line, PinnacleElement &element)
{
    element.container.reset();
    const int32_t type = ClassifyLine(line, element, nullptr);
    if (type == PinnacleElement::kBlockStart)
        element.container = std::make_shared<PinnacleElementList>();
    return type;
}

bool ParsePinnacleFile(const QString &path, PinnacleElementList &root, QString &error,
                       const PinnacleParseLimits &limits, const PinnacleParseProgress &progress)
{
    error.clear();
    // A folder, like a missing file, is no planning file that failed: the callers decide whether
    // it is worth a word.
    if (QFileInfo(path).isDir())
        return false;
    // A named pipe or a device is never opened for reading: a pipe would wait for a writer,
    // for ever, and a device never ends.
    const QString notFile = NonRegularFileKind(path);
    QFile file(path);
    QString why;
    const FileReadResult opened =
        notFile.isEmpty() ? OpenRegularFile(path, file, why) : FileReadResult::kNotAFile;
    if (opened == FileReadResult::kNotAFile) {
        error = QStringLiteral("The planning file \"%1\" was not read: %2.")
                    .arg(QDir::toNativeSeparators(path),
                         notFile.isEmpty() ? why : NotAFileText(notFile));
        return false;
    }
    if (opened != FileReadResult::kRead)
        return false;
    const qint64 size = file.size();
    if (size > limits.maxBytes) {
        error = TooLargeText(path, limits.maxBytes);
        return false;
    }
    // Each of the two readings counts for half of the work shown.
    const qint64 total = 2 * std::max<qint64>(size, 1);
    constexpr qint64 kLinesBetweenReports = 8192;
    const auto report = [&progress, total](qint64 lines, qint64 done) {
        return !progress || lines % kLinesBetweenReports != 0 || progress(done, total);
    };
    const auto walkFailed = [&](Walk walk) {
        if (walk == Walk::kTooLarge) // the file grew while it was being read
            error = TooLargeText(path, limits.maxBytes);
        return walk != Walk::kDone;
    };

    // First reading: the lines, the nesting and the number of elements of the top level
    // (blockSizes[0]) and of each block in the order they start.
    qint64 lines = 0;
    bool tooDeep = false;
    std::vector<int32_t> blockSizes = {0};
    std::vector<size_t> open = {0};
    Walk walk = ForEachLine(file, limits.maxBytes, [&](QByteArrayView line, qint64 position) {
        if (++lines > limits.maxLines)
            return false;
        ++blockSizes[open.back()];
        qsizetype equals = -1;
        const int32_t shape = ShapeOf(line, equals);
        if (shape == PinnacleElement::kBlockStart) {
            if (int32_t(open.size()) - 1 >= limits.maxDepth) {
                tooDeep = true;
                return false;
            }
            blockSizes.push_back(0);
            open.push_back(blockSizes.size() - 1);
        } else if (shape == PinnacleElement::kBlockEnd && open.size() > 1) {
            open.pop_back();
        }
        return report(lines, position);
    });
    if (lines > limits.maxLines) {
        error = QStringLiteral("The planning file \"%1\" has more than %2 lines and was not read.")
                    .arg(QDir::toNativeSeparators(path))
                    .arg(limits.maxLines);
        return false;
    }
    if (tooDeep) {
        error = QStringLiteral("The planning file \"%1\" nests its blocks more than %2 levels "
                               "deep and was not read.")
                    .arg(QDir::toNativeSeparators(path))
                    .arg(limits.maxDepth);
        return false;
    }
    if (walkFailed(walk))
        return false;
    // The reader tests for the end after each read, so even an empty file yields one line.
    const bool empty = lines == 0;
    if (empty)
        blockSizes[0] = 1;

    // Second reading: every element into its list's piece, in file order.
    gPDEStack.clear();
    std::vector<OpenList> stack = {NewList(blockSizes[0])};
    const std::shared_ptr<PinnacleElementList> top = stack.front().list;
    size_t nextBlock = 1;
    qint64 stored = 0;
    bool changed = false;
    QSet<QString> tags;
    const auto store = [&](QByteArrayView line, qint64 position) {
        OpenList &current = stack.back();
        if (current.used >= current.size) {
            changed = true;
            return false;
        }
        PinnacleElement &element = current.elements[size_t(current.used)];
        const int32_t kind = ClassifyLine(DecodeLatin1(line), element, &tags);
        element.level = int32_t(stack.size()) - 1;
        // The element shares the ownership of its list's piece.
        current.list->item.emplace_back(current.elements, &element);
        ++current.used;
        ++stored;
        if (kind == PinnacleElement::kBlockStart) {
            if (nextBlock >= blockSizes.size()) {
                changed = true;
                return false;
            }
            stack.push_back(NewList(blockSizes[nextBlock++]));
            element.container = stack.back().list;
        } else if (kind == PinnacleElement::kBlockEnd && stack.size() > 1) {
            stack.pop_back();
        }
        return report(stored, size + position);
    };
    walk = empty ? (store(QByteArrayView(), 0) ? Walk::kDone : Walk::kStopped)
                 : ForEachLine(file, limits.maxBytes, store);
    if (changed || (walk == Walk::kDone &&
                    (stored != std::max<qint64>(lines, 1) || nextBlock != blockSizes.size()))) {
        error = QStringLiteral("The planning file \"%1\" changed while it was read and was not "
                               "read.")
                    .arg(QDir::toNativeSeparators(path));
        return false;
    }
    if (walkFailed(walk))
        return false;
    root.item = std::move(top->item);
    return true;
}

void PushPDE(const std::shared_ptr<PinnacleElementList> &list)
{
    gPDEStack.push_back(list);
}

std::shared_ptr<PinnacleElementList> PopPDE()
{
    if (gPDEStack.empty())
        return nullptr;
    auto top = gPDEStack.back();
    gPDEStack.pop_back();
    return top;
}
