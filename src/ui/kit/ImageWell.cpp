/*
 * Shows a picture centred in a sunken, focusless well, and reports each mouse press to MouseDown
 * before the label's own handling.
 */
#include "ui/kit/ImageWell.h"

#include <QMouseEvent>
#include <QPixmap>

ImageWell::ImageWell(QWidget *parent) : QLabel(parent)
{
    setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    setAlignment(Qt::AlignCenter);
    setFocusPolicy(Qt::NoFocus);
}

void ImageWell::SetImage(const QImage &picture)
{
    // A null image clears the pixmap and leaves the well empty.
    setPixmap(picture.isNull() ? QPixmap() : QPixmap::fromImage(picture));
}

void ImageWell::mousePressEvent(QMouseEvent *event)
{
    const QPoint p = event->position().toPoint();
    if (MouseDown)
        MouseDown(p.x(), p.y());
    QLabel::mousePressEvent(event);
}
