#pragma once

// Where the program's secondary windows open: wholly on the screen that shows the main window,
// at the place the user last left them in this session, else centred over the main window.

#include <QPoint>
#include <QRect>
#include <optional>

class QWidget;

// The top left (screen pixels) of a window whose frame, title bar included, is
// `frame.size()`: at `remembered` when given, else centred over `anchor` (the main window's
// frame; the available area's centre when empty); in both cases moved just far enough to lie
// wholly inside `available` (a frame larger than the area keeps to its top left corner).
QPoint PlacedTopLeft(const QRect &frame, const QRect &available, const QRect &anchor,
                     const std::optional<QPoint> &remembered);

enum class Placement {
    // Centred over the main window the first time, where the user left it afterwards.
    RememberInSession,
    // The window's own position is kept (the window-states file restores it); it is only
    // brought wholly onto the screen.
    KeepPosition,
};

// Places `window` (a top-level window) each time it is shown, and remembers where it was when
// it is hidden (by its object name, set to its class name when empty), so that a window made
// anew reopens where the last one was.
void KeepOnMainScreen(QWidget *window, Placement placement = Placement::RememberInSession);
