#include "planimport/PinnacleFileSyntax.h"

#include "core/ImportState.h"
#include "planimport/PinnacleElement.h"
#include "planimport/PinnacleElementList.h"
#include "platform/FileLimits.h"
#include "platform/TextDecoding.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>

namespace {

// True when `ch` stands in `text` at or after `from` outside double quotes. The quote state is
// counted from the start of the line; an unclosed quote runs to the end of the line.
bool ContainsOutsideQuotes(const QString &text, QChar ch, qsizetype from)
{
    bool quoted = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == u'"')
            quoted = !quoted;
        else if (c == ch && !quoted && i >= from)
            return true;
    }
    return false;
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

} // namespace

int32_t GetPinnacleElement(const QString &line, PinnacleElement &element)
{
    QString text = line;
    for (QChar &c : text) {
        if (c.unicode() < 32)
            c = u' ';
    }
    element.container.reset();

    if (ContainsOutsideQuotes(text, u'}', 0)) {
        element.type = PinnacleElement::kBlockEnd;
        element.tag = QStringLiteral("EOD");
        element.value = QStringLiteral("0");
        return element.type;
    }
    const qsizetype equals = text.indexOf(u'=');
    if (equals < 0) {
        element.type = PinnacleElement::kRawLine;
        element.tag = QStringLiteral("Raw");
        element.value = text.trimmed();
        return element.type;
    }
    element.tag = text.left(equals).trimmed();
    QString rest = text.mid(equals + 1);
    if (ContainsOutsideQuotes(text, u'{', equals + 1)) {
        element.type = PinnacleElement::kBlockStart;
        element.value = QStringLiteral("0");
        element.container = std::make_shared<PinnacleElementList>();
    } else if (rest.contains(u'"')) {
        // Quotes are no delimiters: a ";" between them becomes a blank like the final one.
        element.type = PinnacleElement::kQuotedString;
        element.value = rest.replace(u';', u' ').replace(u'"', u' ').trimmed();
    } else {
        element.type = PinnacleElement::kPlainValue;
        element.value = rest.replace(u';', u' ').trimmed();
    }
    return element.type;
}

bool ParsePinnacleFile(const QString &path, PinnacleElementList &root, QString &error,
                       const PinnacleParseLimits &limits)
{
    error.clear();
    // A folder, like a missing file, is no planning file that failed: the callers decide whether
    // it is worth a word.
    if (QFileInfo(path).isDir())
        return false;
    // The lines are counted below, where their message is.
    const FileLimits sizeOnly{"a planning file", limits.maxBytes, 0};
    QByteArray bytes;
    QString why;
    switch (ReadFileWithin(path, sizeOnly, bytes, why)) {
    case FileReadResult::kRead:
        break;
    case FileReadResult::kUnreadable:
        return false;
    case FileReadResult::kTooLarge:
        error = TooLargeText(path, limits.maxBytes);
        return false;
    case FileReadResult::kNotAFile:
        error = QStringLiteral("The planning file \"%1\" was not read: %2.")
                    .arg(QDir::toNativeSeparators(path), why);
        return false;
    }
    if (CountLines(bytes, limits.maxLines) > limits.maxLines) {
        error = QStringLiteral("The planning file \"%1\" has more than %2 lines and was not read.")
                    .arg(QDir::toNativeSeparators(path))
                    .arg(limits.maxLines);
        return false;
    }
    QStringList lines = SplitLines(DecodeLatin1(bytes));
    // The reader tests for the end after each read, so even an empty file yields one line.
    if (lines.isEmpty())
        lines << QString();

    const auto fresh = std::make_shared<PinnacleElementList>();
    gPDEStack.clear();
    std::shared_ptr<PinnacleElementList> current = fresh;
    int32_t depth = 0;
    for (const QString &line : std::as_const(lines)) {
        auto element = std::make_shared<PinnacleElement>();
        const int32_t kind = GetPinnacleElement(line, *element);
        element->level = depth;
        current->item.push_back(element);
        if (kind == PinnacleElement::kBlockStart) {
            if (depth >= limits.maxDepth) {
                gPDEStack.clear();
                error = QStringLiteral("The planning file \"%1\" nests its blocks more than %2 "
                                       "levels deep and was not read.")
                            .arg(QDir::toNativeSeparators(path))
                            .arg(limits.maxDepth);
                return false;
            }
            PushPDE(current);
            current = element->container;
            ++depth;
        } else if (kind == PinnacleElement::kBlockEnd) {
            const auto outer = PopPDE();
            current = outer ? outer : fresh;
            depth = std::max(0, depth - 1);
        }
    }
    // The blocks left open hold on to the tree; nothing reads the stack after a parse.
    gPDEStack.clear();
    root.item = std::move(fresh->item);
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
