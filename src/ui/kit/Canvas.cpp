/*
 * Draws an optional backdrop picture and then the Paint callback, and turns Qt's mouse events into
 * the MouseDown, MouseDrag, MouseUp, MouseMove, MouseEnter and MouseExit callbacks. m_pressTaken
 * ties a press to its drags and its release: only a press that MouseDown accepted later yields
 * MouseDrag and MouseUp.
 */
#include "ui/kit/Canvas.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

Canvas::Canvas(QWidget *parent) : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
    setAutoFillBackground(false);
    // Pointer moves with no button down reach MouseMove.
    setMouseTracking(true);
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
    // A taken press is the canvas's own: its drags and release come back here.
    if (m_pressTaken)
        event->accept();
    else
        QWidget::mousePressEvent(event);
}

void Canvas::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint p = event->position().toPoint();
    // Any held button makes this a drag; drags of a press that MouseDown declined are dropped.
    if (event->buttons() != Qt::NoButton) {
        if (m_pressTaken && MouseDrag)
            MouseDrag(p.x(), p.y());
    } else if (MouseMove) {
        MouseMove(p.x(), p.y());
    }
    QWidget::mouseMoveEvent(event);
}

void Canvas::mouseReleaseEvent(QMouseEvent *event)
{
    const QPoint p = event->position().toPoint();
    // On a release, buttons() no longer holds the released button, so MouseUp fires only once
    // every button is up; letting go of one of two held buttons keeps the drag going.
    if (m_pressTaken && event->buttons() == Qt::NoButton) {
        m_pressTaken = false;
        if (MouseUp)
            MouseUp(p.x(), p.y());
    }
    QWidget::mouseReleaseEvent(event);
}

void Canvas::enterEvent(QEnterEvent *event)
{
    if (MouseEnter)
        MouseEnter();
    QWidget::enterEvent(event);
}

void Canvas::leaveEvent(QEvent *event)
{
    if (MouseExit)
        MouseExit();
    QWidget::leaveEvent(event);
}

QImage WhiteMadeTransparent(const QImage &picture)
{
    QImage shown = picture.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < shown.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(shown.scanLine(y));
        // A pixel whose RGB is white, whatever its alpha, becomes 0, fully transparent; converting
        // to ARGB32 first lets each scan line be read as 32-bit QRgb values.
        for (int x = 0; x < shown.width(); ++x)
            if ((line[x] & 0x00ffffffu) == 0x00ffffffu)
                line[x] = 0;
    }
    return shown;
}
