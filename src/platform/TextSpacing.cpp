#include "platform/TextSpacing.h"

#include <QStringList>

namespace {

bool ClosesBefore(const QString &line, qsizetype i)
{
    const QChar c = line.at(i);
    if (c == u',' || c == u';' || c == u')')
        return true;
    if (c != u'.')
        return false;
    // A sentence's full stop, not the decimal point of ".985".
    return i + 1 >= line.size() || line.at(i + 1) == u' ';
}

QString TidyLine(const QString &line)
{
    QString out;
    out.reserve(line.size());
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line.at(i);
        if (c == u' ') {
            // One blank at most, and none at the start or after '('.
            if (out.isEmpty() || out.endsWith(u' ') || out.endsWith(u'('))
                continue;
            out += c;
            continue;
        }
        if (ClosesBefore(line, i) && out.endsWith(u' '))
            out.chop(1);
        out += c;
    }
    while (out.endsWith(u' '))
        out.chop(1);
    return out;
}

} // namespace

QString TidySpacing(const QString &text)
{
    QStringList lines = text.split(u'\n');
    for (QString &line : lines)
        line = TidyLine(line);
    return lines.join(u'\n');
}
