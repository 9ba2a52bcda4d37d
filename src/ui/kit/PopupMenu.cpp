#include "ui/kit/PopupMenu.h"

#include "ui/kit/UserEdit.h"

#include <QAbstractItemView>
#include <QMouseEvent>
#include <QTimer>

PopupMenu::PopupMenu(QWidget *parent) : QComboBox(parent)
{
    setEditable(false);
    connect(this, &QComboBox::currentIndexChanged, this, [this] {
        m_indexChanged = true;
        if (m_userGesture)
            MarkUserEdit(userEditFlag);
        if (Change)
            Change();
    });
    // The choice made in the open list is applied right after the list closes; the gesture
    // ends with it (activated), or at the next turn of the event loop when the user cancelled.
    connect(this, &QComboBox::activated, this, [this] {
        // The row on show chosen again changes no selection, yet it is the user's choice.
        if (choosesShownValue && m_userGesture && !m_indexChanged) {
            MarkUserEdit(userEditFlag);
            if (Change)
                Change();
        }
        m_userGesture = false;
    });
}

void PopupMenu::hidePopup()
{
    // Qt also calls this when the menu itself is hidden (its page of a tab panel turned away,
    // its window closed); with no list open no choice can follow.
    const bool listOpen = view() && view()->isVisible();
    QComboBox::hidePopup();
    if (!listOpen)
        return;
    m_userGesture = true;
    m_indexChanged = false;
    QTimer::singleShot(0, this, [this] { m_userGesture = false; });
}

void PopupMenu::mousePressEvent(QMouseEvent *event)
{
    const QPoint p = event->position().toPoint();
    if (MouseDown && MouseDown(p.x(), p.y()))
        return;
    QComboBox::mousePressEvent(event);
}

void PopupMenu::keyPressEvent(QKeyEvent *event)
{
    UserGestureScope gesture(m_userGesture);
    QComboBox::keyPressEvent(event);
}

void PopupMenu::wheelEvent(QWheelEvent *event)
{
    UserGestureScope gesture(m_userGesture);
    QComboBox::wheelEvent(event);
}
