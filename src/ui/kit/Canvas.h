#pragma once

#include <QImage>
#include <QRegion>
#include <QWidget>
#include <cstdint>
#include <functional>

class QPainter;

// A transparent drawing surface of the form; it never takes the keyboard focus. Events: Paint
// (the painter and the areas to redraw, in the canvas's own pixels), MouseDown (x, y; true
// takes the press, so that its MouseDrag events and its MouseUp follow), MouseDrag and MouseUp
// (x, y, canvas pixels, also beyond the canvas), MouseMove (x, y; the pointer moves with no
// button down), MouseEnter and MouseExit (the pointer crosses the canvas's border).
// An optional backdrop picture is drawn at the origin before Paint.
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
    std::function<void(int32_t, int32_t)> MouseMove;
    std::function<void()> MouseEnter;
    std::function<void()> MouseExit;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    QImage m_backdrop;
    bool m_pressTaken = false; // the last press's MouseDown answered true
};

// A copy of `picture` in which white pixels are transparent, so that a picture drawn on white
// shows what lies under it wherever nothing was drawn.
QImage WhiteMadeTransparent(const QImage &picture);
