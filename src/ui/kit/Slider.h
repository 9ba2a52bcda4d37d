#pragma once

#include <QSlider>
#include <functional>

// A horizontal slider of the form. Event: ValueChanged, raised on every change of the value,
// by the user (also continuously while the thumb is dragged) or by code.
class Slider : public QSlider
{
    Q_OBJECT
public:
    explicit Slider(QWidget *parent = nullptr);

    std::function<void()> ValueChanged;
};
