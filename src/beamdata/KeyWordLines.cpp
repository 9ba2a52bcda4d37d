#include "beamdata/KeyWordLines.h"

#include "core/Globals.h"

#include <QStringView>
#include <algorithm>

bool KeyWordMatches(const QString &line, const QString &keyWord)
{
    const qsizetype tab = line.indexOf(QLatin1Char('\t'));
    const QStringView first = tab < 0 ? QStringView(line) : QStringView(line).left(tab);
    return first.compare(keyWord, Qt::CaseInsensitive) == 0;
}

QString KeyWordLineField(const QString &line, int32_t fieldNumber)
{
    if (fieldNumber < 1)
        return QString();
    qsizetype start = 0;
    for (int32_t n = 1; n < fieldNumber; ++n) {
        const qsizetype tab = line.indexOf(QLatin1Char('\t'), start);
        if (tab < 0)
            return QString();
        start = tab + 1;
    }
    const qsizetype end = line.indexOf(QLatin1Char('\t'), start);
    return end < 0 ? line.mid(start) : line.mid(start, end - start);
}

QString GetKeyWordValue(const QStringList &lines, const QString &keyWord, int32_t fieldNumber)
{
    const qsizetype first = std::max<qsizetype>(gBufferOffset, 0);
    const qsizetype last = std::min<qsizetype>(gBufferNumLines, lines.size() - 1);
    for (qsizetype i = first; i <= last; ++i) {
        if (KeyWordMatches(lines[i], keyWord))
            return KeyWordLineField(lines[i], fieldNumber);
    }
    return QStringLiteral("0");
}

int32_t GetKeyWordLineIndex(const QStringList &lines, const QString &keyWord)
{
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (KeyWordMatches(lines[i], keyWord))
            return int32_t(i);
    }
    return -1;
}
