#pragma once

#include <QPushButton>
#include <cstdint>
#include <functional>

// A rounded-bevel push button with a centred black caption; it never takes the keyboard focus
// and neither toggles nor sticks. Events: MouseDown (x, y; true takes over the click) and
// Action (clicked). A click sets the user-edit flag just before Action runs.
class BevelButton : public QPushButton
{
    Q_OBJECT
public:
    explicit BevelButton(QWidget *parent = nullptr);

    bool *userEditFlag = nullptr;
    std::function<bool(int32_t, int32_t)> MouseDown;
    std::function<void()> Action;

protected:
    void mousePressEvent(QMouseEvent *event) override;
};
