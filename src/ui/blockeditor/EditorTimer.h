#pragma once

#include <QTimer>
#include <functional>

// The block editor's repeating timer: Action runs at every tick.
class EditorTimer : public QTimer
{
    Q_OBJECT
public:
    explicit EditorTimer(QObject *parent = nullptr) : QTimer(parent)
    {
        connect(this, &QTimer::timeout, this, [this] {
            if (Action)
                Action();
        });
    }

    std::function<void()> Action;
};
