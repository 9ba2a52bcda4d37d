#pragma once

#include <QImage>
#include <QRegion>
#include <QWidget>
#include <cstdint>
#include <functional>

class QPainter;

// A transparent drawing surface of the form; it never takes the keyboard focus. Events: Paint
// (the painter and the areas to redraw, in the canvas's own pixels), MouseDown (x, y; true
// takes the press, so that MouseDrag and MouseUp follow it), MouseDrag (x, y, while a taken
// press moves), MouseUp (x, y, at the end of a taken press) and MouseExit (the pointer left
// the canvas). An optional backdrop picture is drawn at the origin before Paint.
class Canvas : public QWidget
{
    Q_OBJECT
public:
    explicit Canvas(QWidget *parent = nullptr);

    void SetBackdrop(const QImage &picture);
    const QImage &Backdrop() const { return m_backdrop; }

    std::function<void(QPainter &, const QRegion &)> Paint;
    std::function<bool(int32_t, int32_t)> MouseDown;
    std::function<void(int32_t, int32_t)> MouseDrag;
    std::function<void(int32_t, int32_t)> MouseUp;
    std::function<void()> MouseExit;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    QImage m_backdrop;
    bool m_pressTaken = false;
};
