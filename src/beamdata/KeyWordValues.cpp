/*
 * Maps the second field of the "beamDataType" line to a depth-dose type code (0 PDD, 1 TMR, 2
 * TAR), matching letters in any case.
 */
#include "beamdata/KeyWordValues.h"

int32_t ReadBeamDataType(const QStringList &lines)
{
    const QString text = KeyText(lines, QStringLiteral("beamDataType"), 2);
    if (text.compare(QLatin1String("PDD"), Qt::CaseInsensitive) == 0)
        return 0;
    if (text.compare(QLatin1String("TMR"), Qt::CaseInsensitive) == 0)
        return 1;
    if (text.compare(QLatin1String("TAR"), Qt::CaseInsensitive) == 0)
        return 2;
    return 0;
}
