/*
 * Builds the invalid-MU note: a cobalt beam, mixed field 2 and cause "X" give "Treatment time of
 * mixed field 2 invalid: X".
 */
#include "present/GraphNotes.h"

QString InvalidMUNote(const QString &cause, bool cobalt, int32_t mixedFieldNumber)
{
    QString subject = cobalt ? QStringLiteral("Treatment time") : QStringLiteral("MU");
    if (mixedFieldNumber > 0)
        subject += QStringLiteral(" of mixed field ") + QString::number(mixedFieldNumber);
    return subject + QStringLiteral(" invalid: ") + cause;
}
