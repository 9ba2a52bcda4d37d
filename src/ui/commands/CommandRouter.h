#pragma once

#include <QHash>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>
#include <vector>

// Routes a chosen menu item, known by its item name, to its handlers: first the handler of that
// name that the front window registered, then, when the window has none or its handler answers
// false, the application's handler of that name. Every handler of the program answers false,
// so a command that both register reaches both.
//
// While a window modal to the whole program is open (the block editor, the Preferences, a
// question), no command runs: those windows work on a copy of what the commands change, and their
// OK or Cancel would write it back over what a command changed meanwhile. Every menu item then
// shows disabled. A window modal to one window only (a transfer's progress, modal to the window
// it works for) blocks no command and no menu.
class CommandRouter
{
public:
    using Handler = std::function<bool()>;
    // Answers whether a window's command may be chosen now (its menu item enabled).
    using Enabler = std::function<bool()>;

    static CommandRouter &Instance();

    // True while a window modal to the whole program is shown: no command runs then.
    static bool ModalWindowOpen();

    // A window's handler; it is forgotten when the window is destroyed. With an enabler, the
    // window handles the command only while the enabler answers true.
    void RegisterWindowHandler(QWidget *window, const QString &itemName, Handler handler,
                               Enabler enabled = Enabler());
    // The application object's handler.
    void RegisterAppHandler(const QString &itemName, Handler handler);
    void RemoveAppHandler(const QString &itemName) { m_app.remove(itemName); }
    // Forgets every handler (tests).
    void Clear();

    // True when no modal window is open and `front` (may be null) has an enabled handler for
    // `itemName` or the application has a handler for it.
    bool HasHandler(QWidget *front, const QString &itemName) const;

    // Offers the command to `front`'s handler, then to the application's. True when any
    // handler answered true. A command nobody handles, or chosen while a modal window is open,
    // does nothing.
    bool Dispatch(const QString &itemName, QWidget *front);
    // The same with the active window as the front window.
    bool Dispatch(const QString &itemName);

private:
    struct WindowHandlers
    {
        QPointer<QWidget> window;
        QHash<QString, Handler> handlers;
        QHash<QString, Enabler> enablers;
    };
    const WindowHandlers *Find(QWidget *window) const;
    void Prune();

    std::vector<WindowHandlers> m_windows;
    QHash<QString, Handler> m_app;
};
