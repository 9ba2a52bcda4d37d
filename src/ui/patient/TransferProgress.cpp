#include "ui/patient/TransferProgress.h"

#include "planimport/FtpSession.h"
#include "planimport/FtpStatusSink.h"
#include "ui/kit/Label.h"
#include "ui/kit/PushButton.h"

#include <QEvent>
#include <QGuiApplication>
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
    m_content = new QWidget(this);
    m_content->setGeometry(0, 0, kContentWidth, kContentHeight);
    setFixedSize(kContentWidth, kContentHeight);
    const FormFile form = ReadForm(QStringLiteral(":/forms/TransferProgress.form"), {});
    FormBuilder builder(m_content, m_registry);
    builder.BuildForm(form, {TARSEL_ON(TransferProgress, StopBtn, Action)});
    StopBtn()->setAutoDefault(false);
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

bool TransferProgress::event(QEvent *e)
{
    // A window modal to the whole program (the block editor, the Preferences) blocks every
    // window shown before it, Stop included. A running transfer must stay stoppable, so the
    // window comes back above it, once the opening has settled; being modal to its own window
    // only, it then blocks nothing of the one that opened.
    if (e->type() == QEvent::WindowBlocked && m_session && isVisible())
        QMetaObject::invokeMethod(this, &TransferProgress::ComeBackAbove, Qt::QueuedConnection);
    return QDialog::event(e);
}

namespace {

// The window's parent, or else the window it stands over: the chain Qt follows to decide which
// windows a window-modal window blocks.
QWindow *Above(const QWindow *window)
{
    return window->parent() ? window->parent() : window->transientParent();
}

} // namespace

void TransferProgress::ComeBackAbove()
{
    if (!m_session || !isVisible() || !windowHandle())
        return;
    // A window modal to the whole program that stands over the window the transfer works for
    // (a question of that window) is left above: shown again, this window would block it, and
    // with it the answer the window waits for.
    QSet<const QWindow *> ownChain;
    for (const QWindow *w = Above(windowHandle()); w; w = Above(w))
        ownChain.insert(w);
    for (const QWindow *w = QGuiApplication::modalWindow(); w; w = Above(w))
        if (ownChain.contains(w))
            return;
    // A modal window shown last stands above the modal windows shown before it.
    hide();
    show();
    raise();
}
