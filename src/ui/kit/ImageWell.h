#pragma once

#include <QImage>
#include <QLabel>
#include <cstdint>
#include <functional>

// A sunken well that shows a picture centred, or stays empty; it never takes the keyboard
// focus. Event: MouseDown (x, y; the answer is not used, the well has no click of its own).
class ImageWell : public QLabel
{
    Q_OBJECT
public:
    explicit ImageWell(QWidget *parent = nullptr);

    void SetImage(const QImage &picture);

    std::function<bool(int32_t, int32_t)> MouseDown;

protected:
    void mousePressEvent(QMouseEvent *event) override;
};
