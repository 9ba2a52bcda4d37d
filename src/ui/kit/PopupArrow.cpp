/*
 * Draws a downward triangle; a left click that MouseDown does not take over builds a menu through
 * ConstructContextualMenu and shows it below the arrow. A chosen item goes through ChooseItem,
 * which sets the user-edit flag before ContextualMenuAction runs. Releases and leaving the arrow
 * are reported to MouseUp and MouseExit.
 */
#include "ui/kit/PopupArrow.h"

#include "ui/kit/UserEdit.h"

#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPolygon>

PopupArrow::PopupArrow(QWidget *parent) : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
}

void PopupArrow::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(Qt::NoPen);
    painter.setBrush(isEnabled() ? palette().color(QPalette::WindowText)
                                 : palette().color(QPalette::Disabled, QPalette::WindowText));
    // The arrow points down (facing 3).
    const QPolygonF triangle{QPointF(0.5, 2.5), QPointF(width() - 0.5, 2.5),
                             QPointF(width() / 2.0, height() - 1.5)};
    painter.drawPolygon(triangle);
}

void PopupArrow::mousePressEvent(QMouseEvent *event)
{
    // Other buttons are ignored: MouseDown is not called for them.
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint p = event->position().toPoint();
    if (MouseDown && MouseDown(p.x(), p.y()))
        return;
    OpenMenu(p.x(), p.y());
}

void PopupArrow::OpenMenu(int32_t x, int32_t y)
{
    QMenu menu(this);
    // With no handler, or a handler answering false, no menu is shown.
    if (!ConstructContextualMenu || !ConstructContextualMenu(&menu, x, y))
        return;
    // exec waits until the menu closes and answers null when it closes without a choice, so the
    // flag stays unset.
    QAction *chosen = menu.exec(mapToGlobal(QPoint(0, height())));
    if (chosen)
        ChooseItem(chosen);
}

void PopupArrow::ChooseItem(QAction *item)
{
    MarkUserEdit(userEditFlag);
    if (ContextualMenuAction)
        ContextualMenuAction(item);
}

void PopupArrow::mouseReleaseEvent(QMouseEvent *event)
{
    const QPoint p = event->position().toPoint();
    if (MouseUp)
        MouseUp(p.x(), p.y());
}

void PopupArrow::leaveEvent(QEvent *event)
{
    QWidget::leaveEvent(event);
    if (MouseExit)
        MouseExit();
}
