#pragma once

#include <QPushButton>
#include <functional>

// A push button of the form; Action runs when the user clicks it. Neither the default nor the
// cancel button of the window.
class PushButton : public QPushButton
{
    Q_OBJECT
public:
    explicit PushButton(QWidget *parent = nullptr);

    std::function<void()> Action;
};
