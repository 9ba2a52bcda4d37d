#pragma once

#include <QRadioButton>
#include <cstdint>
#include <functional>

// A radio button of the form; it excludes the other radio buttons of its own parent only. Events:
// MouseDown (x, y; true takes over the click) and Action (the value changed, by the user or by
// code). A click or the space key (on an unselected button) sets the user-edit flag just before
// Action runs.
class RadioButton : public QRadioButton
{
    Q_OBJECT
public:
    explicit RadioButton(QWidget *parent = nullptr);

    bool *userEditFlag = nullptr;
    std::function<bool(int32_t, int32_t)> MouseDown;
    std::function<void()> Action;

protected:
    void nextCheckState() override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    bool m_userGesture = false;
};
