#include "ui/kit/CheckBox.h"

#include "ui/kit/UserEdit.h"

#include <QMouseEvent>

CheckBox::CheckBox(QWidget *parent) : QCheckBox(parent)
{
    connect(this, &QAbstractButton::toggled, this, [this] {
        if (m_userGesture)
            MarkUserEdit(userEditFlag);
        if (Action)
            Action();
    });
}

// Runs only when the user clicks the box or presses space on it, never for setChecked.
void CheckBox::nextCheckState()
{
    UserGestureScope gesture(m_userGesture);
    QCheckBox::nextCheckState();
}

void CheckBox::mousePressEvent(QMouseEvent *event)
{
    const QPoint p = event->position().toPoint();
    if (MouseDown && MouseDown(p.x(), p.y()))
        return;
    QCheckBox::mousePressEvent(event);
}
