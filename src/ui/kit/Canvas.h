#pragma once

#include <QImage>
#include <QRegion>
#include <QWidget>
#include <cstdint>
#include <functional>

class QPainter;

// A transparent drawing surface of the form; it never takes the keyboard focus. Events: Paint
// (the painter and the areas to redraw, in the canvas's own pixels) and MouseDown (x, y).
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

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    QImage m_backdrop;
};
