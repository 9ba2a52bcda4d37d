/*
 * Builds and runs the about window. It keeps a single instance, made on demand and destroyed when
 * closed, whose five controls are described as specs and built by the form. The version label is
 * then filled from the running program. The web-site button opens the default browser. The update
 * button fetches version information, keeps fields 2 and 3 in fileName and pathName, and reports
 * the outcome in one message while the progress wheel is shown. The backdrop image is painted
 * under the controls when it can be had.
 */
#include "app/AboutWndw.h"

#include "core/ConstantTables.h"
#include "core/PrefsClass.h"
#include "core/SettingsState.h"
#include "platform/AppVersion.h"
#include "platform/MessageGateway.h"
#include "settings/UpdateCheck.h"
#include "ui/kit/BevelButton.h"
#include "ui/kit/CloseOnEscape.h"
#include "ui/kit/Pictures.h"
#include "ui/kit/ProgressWheel.h"
#include "ui/kit/WindowPlacement.h"

#include <QDesktopServices>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QUrl>

namespace {
const char *const kCredits = "Tarsel monitor-unit check\n"
                             "Written by the Tarsel developers\n"
                             "Sample beam data: not for clinical use\n"
                             "Check every result independently";

// Removes every trailing CR and LF, in any count or mix: "2.0\r\n" gives "2.0", and a text made
// only of line ends gives an empty string.
QString WithoutLineEnd(QString text)
{
    while (text.endsWith(QLatin1Char('\n')) || text.endsWith(QLatin1Char('\r')))
        text.chop(1);
    return text;
}

} // namespace

// Layout must run before the controls are built, and Event_Open only after, because it writes into
// the Version label that exists only once CreateControls has run.
AboutWndw::AboutWndw()
{
    Layout();
    CreateControls();
    Event_Open();
}

AboutWndw *AboutWndw::Instance()
{
    // The QPointer becomes null when the window deletes itself on close, so the next call builds a
    // fresh window instead of returning a dangling one.
    static QPointer<AboutWndw> instance;
    if (!instance) {
        instance = new AboutWndw;
        instance->setAttribute(Qt::WA_DeleteOnClose);
    }
    return instance;
}

void AboutWndw::ShowAbout()
{
    AboutWndw *window = Instance();
    window->show();
    window->raise();
    window->activateWindow();
}

QString AboutWndw::WebSiteAddress()
{
    return QStringLiteral("https://www.tarsel.invalid/");
}

void AboutWndw::Layout()
{
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
    setWindowTitle(QStringLiteral("About ") + kProgramName);
    CloseOnEscape(this);
    KeepOnMainScreen(this, Placement::RememberInSession);
    setMinimumSize(64, 64);
    resize(500, 225);
}

void AboutWndw::CreateControls()
{
    _CreateControls0();
}

void AboutWndw::_CreateControls0()
{
    // The version and the credits stand on the plain part of the backdrop, below the banner and
    // its line (rows 0 to 107), and above the buttons (from row 191); they reach 20 pixels
    // from the right edge, as the web-site button does from the left, so that every credit
    // line fits on one line.
    ControlSpec credits = LabelRow("StaticText2", QRect(248, 132, 232, 56), 10, kCredits);
    credits.tabOrder = 3;
    ControlSpec check;
    check.name = QStringLiteral("URLBtn3");
    check.kind = ControlKind::BevelButton;
    check.rect = QRect(275, 191, 120, 24);
    check.textSize = 10;
    check.text = QStringLiteral("Check for updates");
    check.help = QStringLiteral("Click this button to connect to the PqnPlan web site to see if "
                                "your version of PqnPlan is up to date.");
    check.tabOrder = 0;
    // Run by the form once the control exists; it hooks the button's Action to this window's
    // handler, and the cast relies on the spec's kind being BevelButton.
    check.bind = [this](QObject *o) {
        static_cast<BevelButton *>(o)->Action = [this]() { URLBtn3_Action(); };
    };
    ControlSpec site;
    site.name = QStringLiteral("URLBtn1");
    site.kind = ControlKind::BevelButton;
    site.rect = QRect(20, 191, 170, 24);
    site.textSize = 10;
    site.text = WebSiteAddress();
    site.help = QStringLiteral("Click this button to connect to the PqnPlan web site.");
    site.tabOrder = 1;
    site.bind = [this](QObject *o) {
        static_cast<BevelButton *>(o)->Action = [this]() { URLBtn1_Action(); };
    };
    // Event_Open replaces this text with "Version " followed by gVersion once the controls are
    // built.
    ControlSpec version = LabelRow("Version", QRect(248, 113, 232, 15), 10, "Version 1.1.1");
    version.tabOrder = 2;
    ControlSpec wheel;
    wheel.name = QStringLiteral("ProgressWheel1");
    wheel.kind = ControlKind::ProgressWheel;
    wheel.rect = QRect(252, 196, 16, 16);
    // Hidden until CheckVersion shows it for the length of the fetch.
    wheel.visible = false;
    wheel.tabOrder = 4;
    m_form.Build(this, {credits, check, site, version, wheel});
    // These settings go on the built label after Build, because the control exists only from then
    // on.
    StaticText2()->setWordWrap(true);
    StaticText2()->setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

QLabel *AboutWndw::StaticText2() const
{
    // Each accessor finds its control by the name given in _CreateControls0, so the two names must
    // stay equal.
    return m_form.Control<QLabel>(QStringLiteral("StaticText2"));
}

BevelButton *AboutWndw::URLBtn3() const
{
    return m_form.Control<BevelButton>(QStringLiteral("URLBtn3"));
}

BevelButton *AboutWndw::URLBtn1() const
{
    return m_form.Control<BevelButton>(QStringLiteral("URLBtn1"));
}

QLabel *AboutWndw::Version() const
{
    return m_form.Control<QLabel>(QStringLiteral("Version"));
}

ProgressWheel *AboutWndw::ProgressWheel1() const
{
    return m_form.Control<ProgressWheel>(QStringLiteral("ProgressWheel1"));
}

void AboutWndw::URLBtn3_Action()
{
    CheckVersion();
}

void AboutWndw::URLBtn1_Action()
{
    QDesktopServices::openUrl(QUrl(WebSiteAddress()));
}

void AboutWndw::Event_Open()
{
    Init();
    Version()->setText(QStringLiteral("Version ") + gVersion);
}

void AboutWndw::Init()
{
    fileName.clear();
    pathName.clear();
}

void AboutWndw::CheckVersion()
{
    ProgressWheel1()->setVisible(true);
    // Without a preferences object the timeout passed on is 0.
    const int32_t timeout = gPrefs ? gPrefs->updatesTimeout : 0;
    const VersionInfo info = FetchVersionInfo(timeout);
    // The file's line end is no part of the last field.
    fileName = WithoutLineEnd(info.field2);
    pathName = WithoutLineEnd(info.field3);
    // Each of the five statuses leads to exactly one ShowMessage call; Failed and Unreadable share
    // one text.
    switch (info.status) {
    case VersionCheckStatus::NoNetwork:
        ShowMessage(QStringLiteral("This application has detected an error while trying to "
                                   "connect to the world wide web. Please check your settings "
                                   "and try again."));
        break;
    case VersionCheckStatus::Newer: {
        // Field 1 as received, less the line end the file usually carries.
        const QString received = WithoutLineEnd(info.field1);
        ShowMessage(QStringLiteral("A newer version (") + received +
                        QStringLiteral(") of this application is available for download"),
                    QStringLiteral("You can download it from the Tarsel web site."),
                    MessageIcon::Stop);
        break;
    }
    case VersionCheckStatus::NotNewer:
        ShowMessage(QStringLiteral("Your version is up-to-date"));
        break;
    case VersionCheckStatus::Failed:
    case VersionCheckStatus::Unreadable:
        // No usable answer must never read as "up to date".
        ShowMessage(QStringLiteral("Could not check for updates"),
                    QStringLiteral("The update server did not answer, or its answer could not "
                                   "be read. Please try again later."),
                    MessageIcon::Caution);
        break;
    }
    // Runs after whichever message was shown, so the wheel is hidden again on every path.
    ProgressWheel1()->setVisible(false);
}

void AboutWndw::paintEvent(QPaintEvent *)
{
    // When no backdrop image is available nothing is painted, and the widget keeps its default
    // background.
    if (const auto backdrop = VekBkg500x225()) {
        QPainter painter(this);
        painter.drawImage(QPoint(0, 0), *backdrop);
    }
}
