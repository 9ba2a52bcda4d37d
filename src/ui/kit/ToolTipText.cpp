#include "ui/kit/ToolTipText.h"

QString WrappedToolTip(const QString &lines)
{
    if (lines.isEmpty())
        return QString();
    // "<qt>" marks the text as rich, which is what makes Qt wrap it.
    return QStringLiteral("<qt>") +
           lines.toHtmlEscaped().replace(QLatin1Char('\n'), QStringLiteral("<br>")) +
           QStringLiteral("</qt>");
}
