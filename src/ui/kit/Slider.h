#pragma once

#include <QSlider>
#include <functional>

// A slider of the form, vertical when taller than wide; it moves live while dragged. Events:
// ValueChanged (after every change of its value by the user; a value set by code raises none).
// A slider's range and steps come from the window's code.
class Slider : public QSlider
{
    Q_OBJECT
public:
    explicit Slider(QWidget *parent = nullptr);

    // Sets the value without raising ValueChanged.
    void SetValueQuietly(int value);

    std::function<void()> ValueChanged;

private:
    bool m_quiet = false;
};
