#pragma once

#include "ui/kit/FormBuilder.h"

#include <QDialog>
#include <QHash>
#include <QPointer>
#include <QSet>

class FtpSession;
class Label;
class PushButton;
class QWindow;

// The progress of one planning-server transfer: when the transfer still runs after
// kDelayMs, a window modal to the window the transfer works for (the patient window, the plan
// folder window) shows the file, the bytes so far and Stop. The event loop keeps running, so
// windows keep painting, and the other windows (their menus too) stay at hand; Stop ends the
// transfer without writing anything, and can always be clicked: a window modal to the whole
// program opened meanwhile (the block editor, the Preferences, a question) does not block it.
// The window never takes the keyboard from the window the user is in: it stands above such a
// window without being shown again, gives the keyboard back to the window the user was in when
// its first showing took it, and Stop takes no keyboard focus, so Space and Return never stop a
// transfer. While the transfer runs the window cannot be put away without stopping it:
// Escape and the user's close of the window are Stop, and the window stays until the transfer has
// stopped. The quit is not the user's close of this window: it ends the transfer through the
// window the transfer works for (StopTransfers) first, and this window then closes with the
// others. The window closes itself at the end.
class TransferProgress : public QDialog
{
    Q_OBJECT
public:
    static constexpr int kDelayMs = 200;
    static constexpr int kContentWidth = 380;
    static constexpr int kContentHeight = 110;

    explicit TransferProgress(QWidget *parent = nullptr);

    // Follows `session` from now until its final report.
    void Watch(FtpSession *session);

    Label *fileLabel() const;
    Label *bytesLabel() const;
    PushButton *StopBtn() const;
    void StopBtn_Action(PushButton *control);

    // True while a click on Stop reaches it: no modal window blocks this one.
    bool TakesClicks() const { return !m_blocked; }

    // Escape: Stop while the transfer runs, so the window never hides a running transfer.
    void reject() override;

protected:
    bool event(QEvent *e) override;
    void closeEvent(QCloseEvent *e) override;
    void hideEvent(QHideEvent *e) override;

private:
    void ShowState();
    // While the transfer runs, stands above the window modal to the whole program that blocked
    // this one, so that Stop takes clicks again, without being shown again: a window shown
    // again is made the active one, and the keys typed for the window the user is in would
    // reach this one.
    void StayAboveBlocker();
    // Back under the window it belongs to, once the window it stood above is gone.
    void StandDown();
    // The window this one works for and the windows it stands over: the windows it blocks.
    QSet<const QWindow *> OwnChain() const;
    // Before the window shows: the platform makes a modal window shown the active one, and the
    // window the user is in (one opened meanwhile, the block editor say) would lose the keyboard
    // to it. Remembers that window, to give it the keyboard back should the showing take it.
    void LeaveTheKeyboard();
    // Once the showing has made this window the active one: back to the window the user was in,
    // unless this window blocks that one anyway.
    void GiveTheKeyboardBack();
    void StopGivingBack();

    QWidget *m_content = nullptr;
    QHash<QString, QObject *> m_registry;
    QPointer<FtpSession> m_session;
    bool m_blocked = false;
    // The window this one stands above while a modal window would block it, and the window it
    // stood over before.
    QPointer<QWindow> m_above;
    QPointer<QWindow> m_ownParent;
    // The window the user was in when this one was about to show, until the first window to
    // take the keyboard after the showing is known.
    QPointer<QWidget> m_keyboardOwner;
    QMetaObject::Connection m_firstActivation;
};
