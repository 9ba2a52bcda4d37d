/*
 * Wraps QPushButton so that a click marks the user-edit flag and then runs Action, while MouseDown
 * may claim a press before Qt handles it.
 */
#include "ui/kit/BevelButton.h"

#include "ui/kit/UserEdit.h"

#include <QMouseEvent>

BevelButton::BevelButton(QWidget *parent) : QPushButton(parent)
{
    setFocusPolicy(Qt::NoFocus);
    setCheckable(false);
    setAutoDefault(false);
    // Black while enabled; a disabled button keeps the style's dimmed caption.
    QPalette pal = palette();
    pal.setColor(QPalette::Active, QPalette::ButtonText, Qt::black);
    pal.setColor(QPalette::Inactive, QPalette::ButtonText, Qt::black);
    setPalette(pal);
    connect(this, &QAbstractButton::clicked, this, [this] {
        MarkUserEdit(userEditFlag);
        if (Action)
            Action();
    });
}

void BevelButton::mousePressEvent(QMouseEvent *event)
{
    const QPoint p = event->position().toPoint();
    // A press that MouseDown answers true never reaches QPushButton, so no clicked signal and no
    // Action follow it.
    if (MouseDown && MouseDown(p.x(), p.y()))
        return;
    QPushButton::mousePressEvent(event);
}
