/*
 * Hangs an Escape shortcut on the window that runs the given action, or plain close, whenever it
 * fires.
 */
#include "ui/kit/CloseOnEscape.h"

#include <QKeySequence>
#include <QShortcut>
#include <QWidget>

void CloseOnEscape(QWidget *window)
{
    CloseOnEscape(window, [window] { window->close(); });
}

void CloseOnEscape(QWidget *window, std::function<void()> closeAction)
{
    QObject::connect(new QShortcut(QKeySequence(Qt::Key_Escape), window), &QShortcut::activated,
                     window, std::move(closeAction));
}
