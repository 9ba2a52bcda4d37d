/*
 * SetValueQuietly sets a flag around setValue, so only changes made by the user raise
 * ValueChanged.
 */
#include "ui/kit/Slider.h"

Slider::Slider(QWidget *parent) : QSlider(parent)
{
    setTracking(true);
    connect(this, &QSlider::valueChanged, this, [this](int) {
        if (!m_quiet && ValueChanged)
            ValueChanged();
    });
}

void Slider::SetValueQuietly(int value)
{
    m_quiet = true;
    setValue(value);
    m_quiet = false;
}
