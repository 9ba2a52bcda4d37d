#include "ui/kit/WindowPlacement.h"

#include <QApplication>
#include <QEvent>
#include <QHash>
#include <QScreen>
#include <QStyle>
#include <QWidget>
#include <algorithm>

namespace {

// Where each window was when it was last hidden, by object name, for this session.
QHash<QString, QPoint> &Remembered()
{
    static QHash<QString, QPoint> positions;
    return positions;
}

// The main window: the visible top-level window of the program's main class.
QWidget *MainWindow(const QWidget *except)
{
    for (QWidget *widget : QApplication::topLevelWidgets())
        if (widget != except && widget->isVisible() && widget->inherits("VekWndw"))
            return widget;
    return nullptr;
}

// The window's frame, title bar included. Before the window system has framed it, the frame is
// the window itself: a title bar's height is added above, so that not even the title bar falls
// off the screen.
QRect FrameOf(const QWidget *window)
{
    const QRect frame = window->frameGeometry();
    if (frame != window->geometry())
        return frame;
    const int titleBar = window->style()->pixelMetric(QStyle::PM_TitleBarHeight);
    return frame.adjusted(0, -titleBar, 0, 0);
}

class PlacementFilter : public QObject
{
public:
    PlacementFilter(QWidget *window, Placement placement)
        : QObject(window), m_window(window), m_placement(placement)
    {
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched != m_window)
            return false;
        if (event->type() == QEvent::Show)
            Place();
        else if (event->type() == QEvent::Hide || event->type() == QEvent::Close)
            Remembered().insert(m_window->objectName(), m_window->frameGeometry().topLeft());
        return false;
    }

private:
    void Place()
    {
        const QWidget *main = MainWindow(m_window);
        QScreen *screen = main ? main->screen() : QGuiApplication::primaryScreen();
        if (!screen)
            return;
        std::optional<QPoint> remembered;
        const QRect frame = FrameOf(m_window);
        if (m_placement == Placement::KeepPosition)
            remembered = frame.topLeft();
        else if (Remembered().contains(m_window->objectName()))
            remembered = Remembered().value(m_window->objectName());
        const QRect anchor = main ? main->frameGeometry() : QRect();
        // A window's move() places its frame's top left corner.
        m_window->move(PlacedTopLeft(frame, screen->availableGeometry(), anchor, remembered));
    }

    QWidget *m_window;
    Placement m_placement;
};

} // namespace

QPoint PlacedTopLeft(const QRect &frame, const QRect &available, const QRect &anchor,
                     const std::optional<QPoint> &remembered)
{
    QPoint at;
    if (remembered) {
        at = *remembered;
    } else {
        const QPoint centre = anchor.isEmpty() ? available.center() : anchor.center();
        at = centre - QPoint(frame.width() / 2, frame.height() / 2);
    }
    // Right and bottom first, then left and top: a frame larger than the area keeps its top
    // left corner (and its title bar) on the screen.
    at.setX(std::min(at.x(), available.left() + available.width() - frame.width()));
    at.setY(std::min(at.y(), available.top() + available.height() - frame.height()));
    at.setX(std::max(at.x(), available.left()));
    at.setY(std::max(at.y(), available.top()));
    return at;
}

void KeepOnMainScreen(QWidget *window, Placement placement)
{
    if (!window)
        return;
    if (window->objectName().isEmpty())
        window->setObjectName(QString::fromLatin1(window->metaObject()->className()));
    window->installEventFilter(new PlacementFilter(window, placement));
}
