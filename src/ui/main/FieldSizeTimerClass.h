#pragma once

#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <cstdint>
#include <functional>

// The main window's own timer kind: a repeating timer that belongs to a window without owning
// it. Action runs at every tick while the owner window exists; a tick after the window is gone
// calls nothing.
class FieldSizeTimerClass : public QTimer
{
    Q_OBJECT
public:
    explicit FieldSizeTimerClass(QObject *parent = nullptr);

    int32_t Index = -1; // index within a control array; the main window gives none

    void _SetWindow(QWidget *window) { m_ownerWindow = window; }
    QWidget *Window() const { return m_ownerWindow; }
    int32_t _Index() const { return Index; }
    void _SetIndex(int32_t index) { Index = index; }

    std::function<void()> Action;

private:
    QPointer<QWidget> m_ownerWindow;
};
