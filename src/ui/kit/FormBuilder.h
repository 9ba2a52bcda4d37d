#pragma once

#include "ui/kit/FormFile.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

class QObject;
class QWidget;

// Binds one event of one control to a handler of its window. `bind` answers false when the
// control is not of the kind the handler takes.
struct FormBinding
{
    QString control;
    QString event;
    std::function<bool(QObject *)> bind;
};

// A binding of `Window::Control_Event` to the control's `Event` member; the control's kind is
// the handler's first parameter.
template <class W, class C, class R, class... A, class Member>
FormBinding BindHandler(W *window, const QString &control, const QString &event,
                        R (W::*handler)(C *, A...), Member member)
{
    return {control, event, [window, handler, member](QObject *object) {
                auto *c = qobject_cast<C *>(object);
                if (!c)
                    return false;
                member(c) = [window, handler, c](A... args) -> R {
                    return (window->*handler)(c, args...);
                };
                return true;
            }};
}

// The binding of a window's handler `Control_Event` (see BindHandler).
#define TARSEL_ON(Window, Control, Event)                                                          \
    BindHandler(                                                                                   \
        this, QStringLiteral(#Control), QStringLiteral(#Event), &Window::Control##_##Event,        \
        [](auto *c) -> auto & { return c->Event; })

// Builds the controls of one form from its rows into the form's content widget, converting
// window coordinates to the parent's own coordinates, and registers each under its name.
// A parent must be built before its children; an unknown or duplicate name throws FormError
// and leaves the controls built so far in place.
class FormBuilder
{
public:
    // Makes the object of a Timer row; the window the form belongs to is its owner.
    using TimerFactory = std::function<QObject *(QWidget *window)>;

    FormBuilder(QWidget *content, QHash<QString, QObject *> &registry,
                TimerFactory timers = TimerFactory());

    // Builds every control of the form, binds the handlers and orders the keyboard focus.
    // A binding for a control the form lacks, for an event the control's row does not list, or
    // for a control of another kind throws FormError before anything is built. Answers the
    // events the form lists that no binding serves, as "Control.Event".
    QStringList BuildForm(const FormFile &form, const std::vector<FormBinding> &bindings);

    QObject *Build(const ControlSpec &row);
    // Orders the keyboard focus: within each parent by increasing tab order (creation order
    // among equals), a container's children at the container's place.
    void ApplyTabOrder();

private:
    struct Placed
    {
        QString name;
        QString parent;
        int tabOrder;
        int sequence;
        QWidget *widget;
    };
    QWidget *ContainerFor(const ControlSpec &row, QPoint &origin) const;
    void Visit(const QString &parent, std::vector<QWidget *> &chain) const;

    QWidget *m_content;
    QHash<QString, QObject *> &m_registry;
    TimerFactory m_timers;
    QHash<QString, QPoint> m_origins; // window-coordinate origin of every container
    std::vector<Placed> m_placed;
};
