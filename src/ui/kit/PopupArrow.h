#pragma once

#include <QWidget>
#include <cstdint>
#include <functional>

class QAction;
class QMenu;

// A small downward arrow that opens a contextual menu when clicked.
//
// Events: MouseDown (x, y; true takes over the click), ConstructContextualMenu (the menu to
// fill, x, y; true shows it), ContextualMenuAction (the chosen item; true when handled),
// MouseUp (x, y) and MouseExit. Choosing an item sets the user-edit flag just before
// ContextualMenuAction runs; closing the menu without a choice does not.
class PopupArrow : public QWidget
{
    Q_OBJECT
public:
    explicit PopupArrow(QWidget *parent = nullptr);

    bool *userEditFlag = nullptr;
    std::function<bool(int32_t, int32_t)> MouseDown;
    std::function<bool(QMenu *, int32_t, int32_t)> ConstructContextualMenu;
    std::function<bool(QAction *)> ContextualMenuAction;
    std::function<void(int32_t, int32_t)> MouseUp;
    std::function<void()> MouseExit;

    // Builds the menu through ConstructContextualMenu; when it answers true shows it under the
    // arrow and hands the chosen item to ContextualMenuAction.
    void OpenMenu(int32_t x, int32_t y);
    // Hands `item` to ContextualMenuAction as a user choice (sets the flag first).
    void ChooseItem(QAction *item);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;
};
