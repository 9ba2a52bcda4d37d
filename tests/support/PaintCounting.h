#pragma once

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTest>
#include <QWidget>
#include <map>

// Observing what the event loop paints, for tests that check a change repaints what it changed
// and nothing else.
namespace painting {

// Counts the paint events of the widgets it is installed on as an event filter.
class PaintCounter : public QObject
{
public:
    int paints = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return QObject::eventFilter(watched, event);
    }
};

// Counts the paint events of every widget of one window, by object name (a widget without a
// name is named by its class and its parent's name), while it lives.
class WindowPaints : public QObject
{
public:
    explicit WindowPaints(QWidget *window) : m_window(window) { qApp->installEventFilter(this); }
    ~WindowPaints() override { qApp->removeEventFilter(this); }

    int Of(const QString &name) const
    {
        const auto found = m_paints.find(name);
        return found == m_paints.end() ? 0 : found->second;
    }
    // Every widget painted, with its count, for a failure message.
    QString Painted() const
    {
        QStringList names;
        for (const auto &[name, count] : m_paints)
            names << QStringLiteral("%1 (%2)").arg(name).arg(count);
        return names.join(QStringLiteral(", "));
    }
    int Total() const
    {
        int total = 0;
        for (const auto &entry : m_paints)
            total += entry.second;
        return total;
    }
    void Clear() { m_paints.clear(); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint) {
            auto *widget = qobject_cast<QWidget *>(watched);
            if (widget && widget->window() == m_window)
                ++m_paints[NameOf(widget)];
        }
        return false;
    }

private:
    static QString NameOf(const QWidget *widget)
    {
        if (!widget->objectName().isEmpty())
            return widget->objectName();
        const QWidget *parent = widget->parentWidget();
        return QString::fromLatin1(widget->metaObject()->className()) + QStringLiteral(" in ") +
               (parent ? NameOf(parent) : QStringLiteral("nothing"));
    }

    QWidget *m_window;
    std::map<QString, int> m_paints;
};

// Lets the event loop paint whatever was marked.
inline void Settle()
{
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
    QTest::qWait(20);
}

} // namespace painting
