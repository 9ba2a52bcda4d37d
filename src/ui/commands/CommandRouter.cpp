/*
 * Keeps one shared registry of command handlers, looked up by item name: handlers per window, each
 * held by a QPointer with an optional enabler, and handlers for the whole application. Dispatch
 * offers a command first to the handler of the front widget's top-level window, then to the
 * application's. HasHandler answers the same question for menu enabling, and it also reads the
 * enablers. Both refuse everything while an application-modal window is visible. Entries of
 * destroyed windows turn null and are dropped by Prune before each registration and dispatch.
 */
#include "ui/commands/CommandRouter.h"

#include <QApplication>
#include <algorithm>

CommandRouter &CommandRouter::Instance()
{
    // A function-local static: it is built on the first call and is the same object on every later
    // call.
    static CommandRouter router;
    return router;
}

bool CommandRouter::ModalWindowOpen()
{
    // Not the active modal window: that is any modal window, also one modal to a single window,
    // which blocks only that window.
    const QWidgetList windows = QApplication::topLevelWidgets();
    // Any visible application-modal top-level counts, whether or not it is active; with no
    // top-level widgets any_of answers false.
    return std::any_of(windows.begin(), windows.end(), [](const QWidget *window) {
        return window->isVisible() && window->windowModality() == Qt::ApplicationModal;
    });
}

void CommandRouter::Prune()
{
    // A destroyed window nulls its QPointer; removing those entries stops the vector from growing
    // as windows come and go.
    m_windows.erase(std::remove_if(m_windows.begin(), m_windows.end(),
                                   [](const WindowHandlers &w) { return w.window.isNull(); }),
                    m_windows.end());
}

const CommandRouter::WindowHandlers *CommandRouter::Find(QWidget *window) const
{
    if (!window)
        return nullptr;
    for (const WindowHandlers &w : m_windows)
        if (w.window == window)
            return &w;
    return nullptr;
}

void CommandRouter::RegisterWindowHandler(QWidget *window, const QString &itemName, Handler handler,
                                          Enabler enabled)
{
    if (!window)
        return;
    Prune();
    // Registering the same name again for a window replaces both its handler and its enabler; with
    // no enabler given, any earlier enabler is cleared.
    for (WindowHandlers &w : m_windows)
        if (w.window == window) {
            w.handlers.insert(itemName, std::move(handler));
            w.enablers.insert(itemName, std::move(enabled));
            return;
        }
    WindowHandlers entry;
    entry.window = window;
    entry.handlers.insert(itemName, std::move(handler));
    entry.enablers.insert(itemName, std::move(enabled));
    m_windows.push_back(std::move(entry));
}

void CommandRouter::RegisterAppHandler(const QString &itemName, Handler handler)
{
    m_app.insert(itemName, std::move(handler));
}

void CommandRouter::Clear()
{
    m_windows.clear();
    m_app.clear();
}

bool CommandRouter::HasHandler(QWidget *front, const QString &itemName) const
{
    if (ModalWindowOpen())
        return false;
    // window() climbs to the top-level widget, so a focused child control still finds the handlers
    // its window registered.
    const WindowHandlers *w = Find(front ? front->window() : nullptr);
    const Enabler enabled = w ? w->enablers.value(itemName) : Enabler();
    // Example: the window's enabler answers false but the application handles the name, so the
    // result is still true.
    return (w && w->handlers.contains(itemName) && (!enabled || enabled())) ||
           m_app.contains(itemName);
}

bool CommandRouter::Dispatch(const QString &itemName, QWidget *front)
{
    if (ModalWindowOpen())
        return false;
    Prune();
    // Copies, so that a handler which registers or destroys windows cannot pull the handler
    // out from under the call.
    Handler windowHandler;
    if (const WindowHandlers *w = Find(front ? front->window() : nullptr))
        windowHandler = w->handlers.value(itemName);
    // A window handler that answers false lets the command fall through to the application
    // handler.
    if (windowHandler && windowHandler())
        return true;
    const Handler appHandler = m_app.value(itemName);
    return appHandler && appHandler();
}

bool CommandRouter::Dispatch(const QString &itemName)
{
    // activeWindow() can be null, for instance when the program is not in front; then only the
    // application handler can run.
    return Dispatch(itemName, QApplication::activeWindow());
}
