#include "ui/kit/RadioButton.h"

#include "ui/kit/UserEdit.h"

#include <QMouseEvent>

RadioButton::RadioButton(QWidget *parent) : QRadioButton(parent)
{
    connect(this, &QAbstractButton::toggled, this, [this] {
        if (m_userGesture)
            MarkUserEdit(userEditFlag);
        if (Action)
            Action();
    });
}

// Runs only when the user clicks the button or presses space on it, never for setChecked.
void RadioButton::nextCheckState()
{
    UserGestureScope gesture(m_userGesture);
    const bool wasChecked = isChecked();
    QRadioButton::nextCheckState();
    // A selected radio button stays selected when clicked again: nothing toggled.
    if (choosesShownValue && wasChecked && isChecked()) {
        MarkUserEdit(userEditFlag);
        if (Action)
            Action();
    }
}

void RadioButton::mousePressEvent(QMouseEvent *event)
{
    const QPoint p = event->position().toPoint();
    if (MouseDown && MouseDown(p.x(), p.y()))
        return;
    QRadioButton::mousePressEvent(event);
}
