/*
 * Runs Action at each tick, but only while the owner window still exists.
 */
#include "ui/main/FieldSizeTimerClass.h"

FieldSizeTimerClass::FieldSizeTimerClass(QObject *parent) : QTimer(parent)
{
    connect(this, &QTimer::timeout, this, [this] {
        if (m_ownerWindow && Action)
            Action();
    });
}
