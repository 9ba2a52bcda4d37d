#include "ui/kit/Canvas.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

Canvas::Canvas(QWidget *parent) : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
    setAutoFillBackground(false);
}

void Canvas::SetBackdrop(const QImage &picture)
{
    m_backdrop = picture;
    update();
}

void Canvas::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    if (!m_backdrop.isNull())
        painter.drawImage(QPoint(0, 0), m_backdrop);
    if (Paint)
        Paint(painter, event->region());
}

void Canvas::mousePressEvent(QMouseEvent *event)
{
    const QPoint p = event->position().toPoint();
    m_pressTaken = MouseDown && MouseDown(p.x(), p.y());
    QWidget::mousePressEvent(event);
}

void Canvas::mouseMoveEvent(QMouseEvent *event)
{
    if (m_pressTaken && (event->buttons() & Qt::LeftButton) && MouseDrag) {
        const QPoint p = event->position().toPoint();
        MouseDrag(p.x(), p.y());
    }
    QWidget::mouseMoveEvent(event);
}

void Canvas::mouseReleaseEvent(QMouseEvent *event)
{
    if (m_pressTaken) {
        m_pressTaken = false;
        const QPoint p = event->position().toPoint();
        if (MouseUp)
            MouseUp(p.x(), p.y());
    }
    QWidget::mouseReleaseEvent(event);
}

void Canvas::leaveEvent(QEvent *event)
{
    if (MouseExit)
        MouseExit();
    QWidget::leaveEvent(event);
}
