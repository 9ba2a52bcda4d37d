#pragma once

#include <QRadioButton>
#include <cstdint>
#include <functional>

// A radio button of the form; it excludes the other radio buttons of its own parent only. Events:
// MouseDown (x, y; true takes over the click) and Action (the value changed, by the user or by
// code). A click or the space key (on an unselected button) sets the user-edit flag just before
// Action runs. With choosesShownValue, a click or the space key on the button already selected
// does the same: the user chooses the value shown, which a window that tells a value the user
// set from one it only shows needs to hear.
class RadioButton : public QRadioButton
{
    Q_OBJECT
public:
    explicit RadioButton(QWidget *parent = nullptr);

    bool *userEditFlag = nullptr;
    bool choosesShownValue = false;
    std::function<bool(int32_t, int32_t)> MouseDown;
    std::function<void()> Action;

protected:
    void nextCheckState() override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    bool m_userGesture = false;
    // Set by the check-state step of a click, which the click's report then finds.
    bool m_stateStepped = false;
};
