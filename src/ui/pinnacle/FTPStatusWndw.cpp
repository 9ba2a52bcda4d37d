/*
 * Keeps the one transfer-log window, held by a guarded pointer that turns null when the close box
 * deletes the window, so the next Instance call builds and opens a fresh one. The constructor
 * builds the form, takes its text area "msg" and sizes it, and Event_Open then places the window
 * and shows or hides it by the preference. AppendMessageLine counts each line in the global
 * gFTPMessageCount and cuts the oldest block of lines once the count passes the limit.
 * AppendRawText adds text at the end without counting, and each resize keeps the text area inset
 * by the margin.
 */
#include "ui/pinnacle/FTPStatusWndw.h"

#include "core/ImportState.h"
#include "core/PrefsClass.h"
#include "core/SettingsState.h"
#include "ui/kit/CloseOnEscape.h"
#include "ui/kit/FormBuilder.h"
#include "ui/kit/TextArea.h"
#include "ui/patient/PatientWndw.h"

#include <QPointer>
#include <QScrollBar>
#include <QTextBlock>

namespace {

QPointer<FTPStatusWndw> &TheWindow()
{
    // QPointer clears itself when the window is deleted on close, so Existing answers null until
    // Instance builds another.
    static QPointer<FTPStatusWndw> window;
    return window;
}

bool LogWanted()
{
    // With no preferences loaded, the log counts as unwanted.
    return gPrefs && gPrefs->showFTPStatus;
}

} // namespace

FTPStatusWndw *FTPStatusWndw::Instance()
{
    QPointer<FTPStatusWndw> &window = TheWindow();
    if (!window) {
        window = new FTPStatusWndw();
        // Runs only for a newly built window, so an existing hidden log stays hidden here.
        window->Event_Open();
    }
    return window;
}

FTPStatusWndw *FTPStatusWndw::Existing()
{
    return TheWindow();
}

FTPStatusWndw::FTPStatusWndw() : QWidget(nullptr)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint);
    setWindowTitle(QStringLiteral("FTP Status"));
    CloseOnEscape(this);
    setMinimumSize(64, 64);
    resize(kWidth, kHeight);
    const FormFile form = ReadForm(QStringLiteral(":/forms/FTPStatusWndw.form"), {});
    FormBuilder builder(this, m_registry);
    builder.BuildForm(form, {});
    m_msg = qobject_cast<TextArea *>(m_registry.value(QStringLiteral("msg")));
    // Read-only and unwrapped, so each reported line stays on one row.
    m_msg->setReadOnly(true);
    m_msg->setLineWrapMode(QPlainTextEdit::NoWrap);
    HandleResize();
}

void FTPStatusWndw::Event_Open()
{
    const PatientWndw *patient = PatientWndw::Existing();
    if (patient && patient->isVisible())
        move(std::max(8, patient->x() - 200), std::max(50, patient->y() - 200));
    if (LogWanted())
        show();
    else
        hide();
}

void FTPStatusWndw::AppendMessageLine(const QString &line)
{
    if (!LogWanted())
        return;
    // The count is global, so a rebuilt window goes on from the old count although its text starts
    // empty.
    ++gFTPMessageCount;
    if (gFTPMessageCount > kMaxLines) {
        // The oldest lines go with their line ends; a text of fewer lines keeps all of them.
        const QTextBlock block = m_msg->document()->findBlockByNumber(kTrimLines);
        if (block.isValid())
            m_msg->SetText(m_msg->Text().mid(block.position()));
        gFTPMessageCount -= kTrimLines;
    }
    m_msg->appendPlainText(line);
    // Scrolls to the bottom so the newest line is in view.
    m_msg->verticalScrollBar()->setValue(m_msg->verticalScrollBar()->maximum());
}

void FTPStatusWndw::AppendRawText(const QString &text)
{
    // Adds the text to the last line without a line break of its own and leaves the line count
    // alone.
    QTextCursor cursor(m_msg->document());
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(text);
}

bool FTPStatusWndw::ShowConditional()
{
    // False when the log is unwanted or already showing, so the caller can tell whether this call
    // opened it.
    if (!LogWanted() || isVisible())
        return false;
    move(20, 50);
    show();
    raise();
    return true;
}

void FTPStatusWndw::HandleResize()
{
    if (m_msg)
        m_msg->setGeometry(kMargin, kMargin, std::max(0, width() - 2 * kMargin),
                           std::max(0, height() - 2 * kMargin));
}

void FTPStatusWndw::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    HandleResize();
}
