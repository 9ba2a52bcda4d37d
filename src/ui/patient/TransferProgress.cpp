#include "ui/patient/TransferProgress.h"

#include "planimport/FtpSession.h"
#include "planimport/FtpStatusSink.h"
#include "ui/kit/Label.h"
#include "ui/kit/PushButton.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEvent>
#include <QGuiApplication>
#include <QHideEvent>
#include <QSet>
#include <QTimer>
#include <QWindow>

TransferProgress::TransferProgress(QWidget *parent) : QDialog(parent)
{
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setWindowTitle(QStringLiteral("Planning-server transfer"));
    // Modal to the window it works for only: that window's lists and buttons wait for the
    // transfer, nothing else does.
    setWindowModality(Qt::WindowModal);
    // Shown while the user works elsewhere: the keyboard stays where it is.
    setAttribute(Qt::WA_ShowWithoutActivating);
    m_content = new QWidget(this);
    m_content->setGeometry(0, 0, kContentWidth, kContentHeight);
    setFixedSize(kContentWidth, kContentHeight);
    const FormFile form = ReadForm(QStringLiteral(":/forms/TransferProgress.form"), {});
    FormBuilder builder(m_content, m_registry);
    builder.BuildForm(form, {TARSEL_ON(TransferProgress, StopBtn, Action)});
    StopBtn()->setAutoDefault(false);
    // Only a click stops a transfer: Space or Return meant for another window never does.
    StopBtn()->setFocusPolicy(Qt::NoFocus);
}

Label *TransferProgress::fileLabel() const
{
    return qobject_cast<Label *>(m_registry.value(QStringLiteral("fileLabel")));
}

Label *TransferProgress::bytesLabel() const
{
    return qobject_cast<Label *>(m_registry.value(QStringLiteral("bytesLabel")));
}

PushButton *TransferProgress::StopBtn() const
{
    return qobject_cast<PushButton *>(m_registry.value(QStringLiteral("StopBtn")));
}

void TransferProgress::Watch(FtpSession *session)
{
    m_session = session;
    connect(session, &FtpSession::progress, this, &TransferProgress::ShowState);
    connect(session, &FtpSession::status, this, &TransferProgress::ShowState);
    const auto end = [this, session]() {
        if (m_session == session) {
            m_session = nullptr;
            hide();
        }
    };
    connect(session, &FtpSession::succeeded, this, end);
    connect(session, &FtpSession::failed, this, end);
    QTimer::singleShot(kDelayMs, this, [this, session]() {
        if (m_session == session && session->GetState() == FtpSession::State::Running) {
            ShowState();
            LeaveTheKeyboard();
            open();
        }
    });
}

void TransferProgress::ShowState()
{
    if (!m_session)
        return;
    fileLabel()->setText(QStringLiteral("Fetching %1").arg(m_session->CurrentName()));
    bytesLabel()->setText(FormatBytes(m_session->CurrentBytes()));
}

void TransferProgress::StopBtn_Action(PushButton *)
{
    if (m_session)
        m_session->Stop();
}

void TransferProgress::reject()
{
    if (m_session && m_session->GetState() == FtpSession::State::Running) {
        m_session->Stop();
        return;
    }
    QDialog::reject();
}

void TransferProgress::closeEvent(QCloseEvent *e)
{
    // A hidden window would leave the transfer running with no Stop at hand and the window it
    // works for waiting; closing it is Stop, and the window closes itself once it has stopped.
    if (m_session && m_session->GetState() == FtpSession::State::Running) {
        m_session->Stop();
        e->ignore();
        return;
    }
    QDialog::closeEvent(e);
}

void TransferProgress::hideEvent(QHideEvent *e)
{
    StopGivingBack();
    StandDown();
    QDialog::hideEvent(e);
}

bool TransferProgress::event(QEvent *e)
{
    // A window modal to the whole program (the block editor, the Preferences, a question)
    // blocks every window but its own, Stop included. A running transfer must stay stoppable,
    // so the window stands above it, once the opening has settled.
    if (e->type() == QEvent::WindowBlocked) {
        m_blocked = true;
        QMetaObject::invokeMethod(this, &TransferProgress::StayAboveBlocker, Qt::QueuedConnection);
    } else if (e->type() == QEvent::WindowUnblocked) {
        m_blocked = false;
    }
    return QDialog::event(e);
}

namespace {

// The window's parent, or else the window it stands over: the chain Qt follows to decide which
// windows a modal window blocks.
QWindow *Above(const QWindow *window)
{
    return window->parent() ? window->parent() : window->transientParent();
}

} // namespace

QSet<const QWindow *> TransferProgress::OwnChain() const
{
    QSet<const QWindow *> chain;
    const QWindow *self = windowHandle();
    for (const QWindow *w = m_above ? m_ownParent.data() : (self ? Above(self) : nullptr); w;
         w = Above(w))
        chain.insert(w);
    return chain;
}

void TransferProgress::LeaveTheKeyboard()
{
    StopGivingBack();
    QWidget *active = QApplication::activeWindow();
    if (!active || active == this)
        return;
    m_keyboardOwner = active;
    // The first window to take the keyboard after the showing decides: this one, made active by
    // the platform, gives it back once that activation has run its course; any other (the
    // platform left the keyboard alone, or the user went elsewhere) leaves nothing to give back.
    // A moment without any (the window system between two windows) decides nothing.
    m_firstActivation =
        connect(qGuiApp, &QGuiApplication::focusWindowChanged, this, [this](QWindow *focus) {
            if (!focus)
                return;
            disconnect(m_firstActivation);
            if (focus == windowHandle())
                QMetaObject::invokeMethod(this, &TransferProgress::GiveTheKeyboardBack,
                                          Qt::QueuedConnection);
            else
                m_keyboardOwner = nullptr;
        });
}

void TransferProgress::GiveTheKeyboardBack()
{
    const QPointer<QWidget> owner = m_keyboardOwner;
    m_keyboardOwner = nullptr;
    if (!owner || !owner->isVisible() || !owner->windowHandle() ||
        QApplication::activeWindow() != this)
        return;
    // The window this one works for, and the windows it stands over, wait for the transfer: the
    // keyboard stays here, where Escape is Stop.
    const QSet<const QWindow *> ownChain = OwnChain();
    for (const QWindow *w = owner->windowHandle(); w; w = Above(w))
        if (ownChain.contains(w))
            return;
    owner->activateWindow();
    // A window manager raises the window it activates; this one stays above, Stop in sight.
    raise();
}

void TransferProgress::StopGivingBack()
{
    disconnect(m_firstActivation);
    m_keyboardOwner = nullptr;
}

void TransferProgress::StayAboveBlocker()
{
    QWindow *self = windowHandle();
    QWindow *blocker = QGuiApplication::modalWindow();
    if (!m_blocked || !m_session || !isVisible() || !self || !blocker || blocker == self)
        return;
    // A window modal to the whole program that stands over the window the transfer works for
    // (a question of that window) is left above: the window waits for its answer first.
    QWindow *own = m_above ? m_ownParent.data() : Above(self);
    const QSet<const QWindow *> ownChain = OwnChain();
    for (const QWindow *w = blocker; w; w = Above(w))
        if (ownChain.contains(w))
            return;
    // A modal window never blocks the windows that stand over it: standing over the blocker
    // lifts the block at once, and raise() brings the window to the front. A window shown again
    // instead would be made the active one. The blocker stands above the window the transfer
    // works for, which stays blocked.
    if (m_above)
        disconnect(m_above, nullptr, this, nullptr);
    else
        m_ownParent = own;
    m_above = blocker;
    // Before the blocker's own hiding lets the other windows go: the window it stood over must
    // be this window's again by then, or it would stay blocked by this one.
    connect(blocker, &QWindow::visibleChanged, this, [this](bool visible) {
        if (!visible)
            StandDown();
    });
    connect(blocker, &QObject::destroyed, this, &TransferProgress::StandDown);
    self->setTransientParent(blocker);
    raise();
}

void TransferProgress::StandDown()
{
    if (!m_above && !m_ownParent)
        return;
    if (m_above)
        disconnect(m_above, nullptr, this, nullptr);
    m_above = nullptr;
    const QPointer<QWindow> own = m_ownParent;
    m_ownParent = nullptr;
    // Back over its own window; a window modal to the whole program still open (the editor a
    // question stood over) blocks it again, and it then stands above that one.
    if (QWindow *self = windowHandle())
        self->setTransientParent(own);
}
