#include "ui/kit/Slider.h"

Slider::Slider(QWidget *parent) : QSlider(Qt::Horizontal, parent)
{
    setTracking(true);
    setTickPosition(QSlider::NoTicks);
    setSingleStep(1);
    connect(this, &QSlider::valueChanged, this, [this] {
        if (ValueChanged)
            ValueChanged();
    });
}
