// Where a secondary window opens: wholly on the screen that shows the main window, where the
// user left it when it is reopened, else centred over the main window.

#include "ui/kit/WindowPlacement.h"

#include <QApplication>
#include <QScreen>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

// A 1600 x 1200 screen whose available area leaves a 25-pixel menu bar at the top; a second
// screen to its right.
const QRect kScreen(0, 25, 1600, 1175);
const QRect kRightScreen(1600, 0, 1280, 1024);

TEST(WindowPlacement, FramesLieWhollyOnTheAvailableArea)
{
    struct Case
    {
        const char *what;
        QRect frame; // only the size counts
        QRect available;
        QRect anchor;
        std::optional<QPoint> remembered;
        QPoint expected;
    } const cases[] = {
        // Centred over a main window at (100, 60) 1000 x 700 (centre (599, 409) as QRect
        // counts it): 599 - 300, 409 - 220.
        {"centred over the main window", QRect(0, 0, 600, 440), kScreen, QRect(100, 60, 1000, 700),
         std::nullopt, QPoint(299, 189)},
        // A main window near the bottom right: centring would put the frame 15 pixels below
        // the screen's edge and past its right edge; it is pulled in: 1600 - 600, 1200 - 440.
        {"pulled in at the bottom right", QRect(0, 0, 600, 440), kScreen,
         QRect(1100, 900, 600, 300), std::nullopt, QPoint(1000, 760)},
        // Where the user left it, when that is on the screen.
        {"where it was left", QRect(0, 0, 600, 440), kScreen, QRect(100, 60, 1000, 700),
         QPoint(40, 500), QPoint(40, 500)},
        // Left half off the bottom and left: brought back to the edges.
        {"a remembered place off the screen", QRect(0, 0, 600, 440), kScreen, QRect(),
         QPoint(-300, 1100), QPoint(0, 760)},
        // Larger than the screen: its top left corner (and title bar) stays on the screen.
        {"larger than the screen", QRect(0, 0, 1800, 1300), kScreen, QRect(), std::nullopt,
         QPoint(0, 25)},
        // The main window on the right screen (centre (2299, 299)): the frame opens there.
        {"on the main window's screen", QRect(0, 0, 400, 300), kRightScreen,
         QRect(2000, 100, 600, 400), std::nullopt, QPoint(2099, 149)},
        // No main window: the available area's centre (799, 612).
        {"without a main window", QRect(0, 0, 400, 300), kScreen, QRect(), std::nullopt,
         QPoint(599, 462)},
    };
    for (const Case &c : cases) {
        const QPoint at = PlacedTopLeft(c.frame, c.available, c.anchor, c.remembered);
        EXPECT_EQ(at, c.expected) << c.what;
        EXPECT_TRUE(c.frame.width() > c.available.width() ||
                    c.available.contains(QRect(at, c.frame.size())))
            << c.what;
    }
}

// A real window: shown, it lies on the screen; moved, hidden and made anew (same object name),
// it reopens where it was left.
TEST(WindowPlacement, AWindowMadeAnewReopensWhereItWasLeft)
{
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    QPoint left;
    {
        QWidget window;
        window.setObjectName(QStringLiteral("PlacementProbe"));
        window.resize(200, 150);
        KeepOnMainScreen(&window);
        window.show();
        QApplication::processEvents();
        EXPECT_TRUE(area.contains(window.frameGeometry()));
        window.move(area.topLeft() + QPoint(30, 40));
        QApplication::processEvents();
        left = window.frameGeometry().topLeft();
        window.hide();
    }
    QWidget again;
    again.setObjectName(QStringLiteral("PlacementProbe"));
    again.resize(200, 150);
    KeepOnMainScreen(&again);
    again.show();
    QApplication::processEvents();
    EXPECT_EQ(again.frameGeometry().topLeft(), left);
}

} // namespace
