#pragma once

#include <functional>

class QWidget;

// Escape closes a secondary window as its close box does (`close`), or as its own Close button
// does (`closeAction`), from whichever of its controls has the focus.
void CloseOnEscape(QWidget *window);
void CloseOnEscape(QWidget *window, std::function<void()> closeAction);
