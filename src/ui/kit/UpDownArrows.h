#pragma once

#include <QWidget>
#include <functional>

// A pair of small arrows, one above the other; it never takes the keyboard focus. Events: Up
// (the upper arrow was clicked) and Down (the lower one). ControlHeld tells the handlers
// whether the Control key was down at that click (the larger step).
class UpDownArrows : public QWidget
{
    Q_OBJECT
public:
    explicit UpDownArrows(QWidget *parent = nullptr);

    std::function<void()> Up;
    std::function<void()> Down;

    // The Control key was held at the click being handled.
    bool ControlHeld() const { return m_controlHeld; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    int m_pressed = 0; // 1 upper arrow held, -1 lower arrow held, 0 none
    bool m_controlHeld = false;
};
