#include "app/LaunchWndw.h"

#include "platform/AppVersion.h"
#include "ui/kit/Pictures.h"
#include "ui/kit/ProgressWheel.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QProgressBar>
#include <QScreen>
#include <QTimer>

namespace {
QPointer<LaunchWndw> &TheInstance()
{
    static QPointer<LaunchWndw> instance;
    return instance;
}
} // namespace

LaunchWndw::LaunchWndw()
{
    Layout();
    CreateControls();
}

LaunchWndw *LaunchWndw::Instance()
{
    QPointer<LaunchWndw> &instance = TheInstance();
    if (!instance)
        instance = new LaunchWndw;
    return instance;
}

bool LaunchWndw::ExistsAndVisible()
{
    return TheInstance() && TheInstance()->isVisible();
}

void LaunchWndw::DestroyInstance()
{
    delete TheInstance().data();
}

void LaunchWndw::Layout()
{
    // A document window with a title bar and no close, minimise, zoom or full-screen button.
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::CustomizeWindowHint);
    setWindowTitle(kProgramName);
    setFixedSize(kWidth, kHeight);
    if (QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        move(area.center() - QPoint(kWidth / 2, kHeight / 2));
    }
}

void LaunchWndw::CreateControls()
{
    ControlSpec wheel;
    wheel.name = QStringLiteral("ProgressWheel1");
    wheel.kind = ControlKind::ProgressWheel;
    wheel.rect = QRect(6, 203, 16, 16);
    wheel.visible = false;
    m_form.Build(this, {
                           LabelRow("Message", QRect(32, 115, 436, 24), 12, "Loading"),
                           LabelRow("FilePath", QRect(32, 147, 436, 47), 10, QString()),
                           LabelRow("StaticText1", QRect(250, 14, 170, 15), 10,
                                    "Tarsel \u2014 the Tarsel developers", Qt::AlignHCenter),
                           wheel,
                       });
    // The credit stands on the backdrop's dark banner, where black text needs a plate of its own.
    StaticText1()->setAutoFillBackground(true);
    // Up to three lines of a long path, wrapped within the label.
    FilePath()->setWordWrap(true);
    FilePath()->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    auto *timer = new QTimer(this);
    timer->setObjectName(QStringLiteral("LaunchTimer"));
    timer->setInterval(250);
    connect(timer, &QTimer::timeout, this, [this, timer]() { LaunchTimer_Action(timer); });
    timer->start();
    m_form.Add(QStringLiteral("LaunchTimer"), timer);

    auto *bar = new QProgressBar(this);
    bar->setObjectName(QStringLiteral("ProgressBar1"));
    bar->setGeometry(32, 201, 436, 20);
    bar->setRange(0, 100);
    bar->setValue(0);
    bar->setTextVisible(false);
    bar->setVisible(false);
    m_form.Add(QStringLiteral("ProgressBar1"), bar);
}

QLabel *LaunchWndw::Message() const
{
    return m_form.Control<QLabel>(QStringLiteral("Message"));
}

QLabel *LaunchWndw::FilePath() const
{
    return m_form.Control<QLabel>(QStringLiteral("FilePath"));
}

QLabel *LaunchWndw::StaticText1() const
{
    return m_form.Control<QLabel>(QStringLiteral("StaticText1"));
}

ProgressWheel *LaunchWndw::ProgressWheel1() const
{
    return m_form.Control<ProgressWheel>(QStringLiteral("ProgressWheel1"));
}

QTimer *LaunchWndw::LaunchTimer() const
{
    return m_form.Control<QTimer>(QStringLiteral("LaunchTimer"));
}

QProgressBar *LaunchWndw::ProgressBar1() const
{
    return m_form.Control<QProgressBar>(QStringLiteral("ProgressBar1"));
}

void LaunchWndw::UpdateWindow()
{
    // The start-up runs inside one long handler, so the window is painted here and now. Each
    // control that changed (a message, a file name, the wheel) marked itself, with the backdrop
    // under it; only that is painted, the rest of the window already shows what it should.
    QCoreApplication::sendPostedEvents(this, QEvent::UpdateRequest);
}

void LaunchWndw::FullRedraw()
{
    UpdateWindow();
    // Then the window system's own events (mapping, exposure) are let through so the text is
    // seen (a window not yet on screen is painted whole when it is exposed), user input is not.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void LaunchWndw::LaunchTimer_Action(QTimer *)
{
    UpdateWindow();
}

void LaunchWndw::paintEvent(QPaintEvent *)
{
    if (const auto backdrop = VekBkg500x225()) {
        QPainter painter(this);
        painter.drawImage(QPoint(0, 0), *backdrop);
    }
}

void LaunchWndw::closeEvent(QCloseEvent *event)
{
    // The user cannot close it; it is hidden when the start-up ends.
    event->ignore();
}
