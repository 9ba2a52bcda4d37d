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
    // Qt steps no check state for a click or the space key on the selected button of an
    // exclusive set, yet it reports the click: that is the user choosing the value shown.
    connect(this, &QAbstractButton::clicked, this, [this] {
        const bool stepped = m_stateStepped;
        m_stateStepped = false;
        if (!choosesShownValue || stepped || !isChecked())
            return;
        MarkUserEdit(userEditFlag);
        if (Action)
            Action();
    });
}

// Runs only when the user clicks the button or presses space on it, never for setChecked.
void RadioButton::nextCheckState()
{
    UserGestureScope gesture(m_userGesture);
    m_stateStepped = true;
    QRadioButton::nextCheckState();
}

void RadioButton::mousePressEvent(QMouseEvent *event)
{
    const QPoint p = event->position().toPoint();
    if (MouseDown && MouseDown(p.x(), p.y()))
        return;
    QRadioButton::mousePressEvent(event);
}
