#pragma once

#include "ui/kit/FormBuilder.h"

#include <QHash>
#include <QObject>
#include <QString>
#include <vector>

class QWidget;

// Builds the controls of one of the shell's small windows from its table with the form
// builder every window uses, and keeps them by name. The builder's kinds cover labels, buttons
// and wheels; a window adds its progress bars, text areas and timers under their names itself.
class ShellForm
{
public:
    void Build(QWidget *content, const std::vector<ControlSpec> &rows);
    void Add(const QString &name, QObject *control) { m_registry.insert(name, control); }
    template <class T> T *Control(const QString &name) const
    {
        return qobject_cast<T *>(m_registry.value(name));
    }

private:
    QHash<QString, QObject *> m_registry;
};

// A label row: name, window rectangle (pixels), text size (pixels, equal to the points the
// window is specified in), text and alignment.
ControlSpec LabelRow(const QString &name, const QRect &rect, int textSize, const QString &text,
                     Qt::Alignment alignment = Qt::AlignLeft, bool visible = true);
