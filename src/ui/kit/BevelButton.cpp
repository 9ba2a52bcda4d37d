#include "ui/kit/BevelButton.h"

#include "ui/kit/UserEdit.h"

#include <QMouseEvent>

BevelButton::BevelButton(QWidget *parent) : QPushButton(parent)
{
    setFocusPolicy(Qt::NoFocus);
    setCheckable(false);
    setAutoDefault(false);
    QPalette pal = palette();
    pal.setColor(QPalette::ButtonText, Qt::black);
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
    if (MouseDown && MouseDown(p.x(), p.y()))
        return;
    QPushButton::mousePressEvent(event);
}
