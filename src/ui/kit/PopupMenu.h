#pragma once

#include <QComboBox>
#include <cstdint>
#include <functional>

// A pop-up menu of the form.
//
// Events: MouseDown (x, y; true keeps the menu closed), Change (the selection changed, by the
// user or by code), Open (run once by the window after its form is built). A choice by mouse,
// keyboard or wheel sets the user-edit flag just before Change runs; a selection set by code
// does not. With choosesShownValue, the row on show chosen again in the open list does the
// same: the user chooses the value shown, as on a selected radio button.
class PopupMenu : public QComboBox
{
    Q_OBJECT
public:
    explicit PopupMenu(QWidget *parent = nullptr);

    bool *userEditFlag = nullptr;
    bool choosesShownValue = false;
    std::function<bool(int32_t, int32_t)> MouseDown;
    std::function<void()> Change;
    std::function<void()> Open;

    void hidePopup() override;

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    bool m_userGesture = false;
    // Set when the selection changes; cleared as the open list closes, so the choice that
    // follows tells a new row from the row on show.
    bool m_indexChanged = false;
};
