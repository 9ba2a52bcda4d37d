/*
 * Builds the help window: a main window carrying MenuBar0 and one read-only plain-text area,
 * filled from gVekHelp only when the window is made. At most one window exists, held through a
 * guarded static pointer. ShowHelp builds the window when needed, then shows it, raises it and
 * activates it.
 */
#include "ui/help/VekHelpWndw.h"

#include "core/SettingsState.h"
#include "platform/AppVersion.h"
#include "ui/commands/MenuBars.h"
#include "ui/help/HelpClass.h"
#include "ui/kit/CloseOnEscape.h"
#include "ui/kit/WindowPlacement.h"

#include <QMenuBar>
#include <QPointer>
#include <QTextEdit>
#include <QVBoxLayout>

// Event_Open fills the text area that CreateControls makes, so it must come last.
VekHelpWndw::VekHelpWndw()
{
    Layout();
    CreateControls();
    Event_Open();
}

VekHelpWndw *VekHelpWndw::Instance()
{
    // QPointer turns null once the closed window is deleted, so the next call builds a new one.
    static QPointer<VekHelpWndw> instance;
    if (!instance) {
        instance = new VekHelpWndw;
        // Each window built here is deleted when it is closed.
        instance->setAttribute(Qt::WA_DeleteOnClose);
    }
    return instance;
}

void VekHelpWndw::ShowHelp()
{
    VekHelpWndw *window = Instance();
    window->show();
    window->raise();
    window->activateWindow();
}

void VekHelpWndw::Layout()
{
    // The menu bar is attached before the controls are built.
    MenuBar0().InstallOn(this);
    // Floats above the windows of every application; close, minimise and zoom buttons.
    setWindowFlags(Qt::Window | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
                   Qt::WindowCloseButtonHint);
    setWindowTitle(kProgramName + QStringLiteral(" Help"));
    KeepOnMainScreen(this, Placement::RememberInSession);
    CloseOnEscape(this);
}

void VekHelpWndw::CreateControls()
{
    auto *content = new QWidget(this);
    content->setObjectName(QStringLiteral("VekHelpWndwContent"));
    content->setMinimumSize(64, 64);
    content->resize(300, 300);
    // The text area keeps 20-pixel margins on all four sides at every window size.
    auto *layout = new QVBoxLayout(content);
    layout->setContentsMargins(20, 20, 20, 20);
    m_helpField = new QTextEdit(content);
    m_helpField->setObjectName(QStringLiteral("HelpField"));
    m_helpField->setReadOnly(true);
    m_helpField->setAcceptRichText(false);
    m_helpField->setTabChangesFocus(true);
    // Lines wrap at the area's width, which is why the horizontal scroll bar can stay off.
    m_helpField->setLineWrapMode(QTextEdit::WidgetWidth);
    m_helpField->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_helpField->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_helpField->setMinimumSize(0, 0);
    QFont font = m_helpField->font();
    font.setPixelSize(10);
    m_helpField->setFont(font);
    QPalette pal = m_helpField->palette();
    pal.setColor(QPalette::Base, Qt::white);
    pal.setColor(QPalette::Text, Qt::black);
    m_helpField->setPalette(pal);
    layout->addWidget(m_helpField);
    setCentralWidget(content);
    // The menu bar's height is added to the window's, so the content keeps its 300 by 300 size.
    resize(300, 300 + (menuBar() ? menuBar()->sizeHint().height() : 0));
}

void VekHelpWndw::Event_Open()
{
    // Plain text: nothing in the help file is read as markup.
    if (gVekHelp && gVekHelp->valid)
        m_helpField->setPlainText(gVekHelp->text);
    else
        m_helpField->setPlainText((gVekHelp ? gVekHelp->fileName : QStringLiteral("VekHelp.txt")) +
                                  QStringLiteral(" not found."));
}
