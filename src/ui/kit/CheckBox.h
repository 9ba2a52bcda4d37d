#pragma once

#include <QCheckBox>
#include <cstdint>
#include <functional>

// A check box of the form. Events: MouseDown (x, y; true takes over the click) and Action
// (the value changed, by the user or by code). A click or the space key sets the user-edit
// flag just before Action runs.
class CheckBox : public QCheckBox
{
    Q_OBJECT
public:
    explicit CheckBox(QWidget *parent = nullptr);

    bool *userEditFlag = nullptr;
    std::function<bool(int32_t, int32_t)> MouseDown;
    std::function<void()> Action;

protected:
    void nextCheckState() override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    bool m_userGesture = false;
};
