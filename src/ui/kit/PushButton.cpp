/*
 * Runs Action on every click and never acts as the window's default button.
 */
#include "ui/kit/PushButton.h"

PushButton::PushButton(QWidget *parent) : QPushButton(parent)
{
    setAutoDefault(false);
    setDefault(false);
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (Action)
            Action();
    });
}
