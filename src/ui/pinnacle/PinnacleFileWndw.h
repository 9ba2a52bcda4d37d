#pragma once

#include "ui/kit/FormBuilder.h"
#include "ui/pinnacle/PinnacleFileWndwControls.h"

#include <QColor>
#include <QHash>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <memory>

class QTimer;
class QTreeWidgetItem;
class FtpSession;
class Label;
class PinnacleElementList;
class PushButton;
class TransferProgress;
class TreeList;

// The planning-file inspector "Pinnacle Inspector": opens any planning file and shows its
// element tree as a hierarchical list (tag under "Data Element Name", value under "Contents"),
// each block a folder whose rows exist only while it is open, the text coloured by nesting
// level and the rows shaded alternately.
//
// Below the list, "Import Plan" copies every plain file of the plan chosen in the patient
// window's planning-server lists into "VekPinnacle": a listing of the plan's server folder,
// then one fetch of the files it named, each watched by its own poll timer. Every step ends in
// a message: its success, or one failure with the server's answer; a failed or stopped copy
// writes no file. While a transfer runs a modal progress window offers Stop.
//
// One window at a time: start-up builds it hidden, the patient window's "Pinnacle
// Inspector..." shows it, and the close box destroys it (the next use builds a fresh one).
class PinnacleFileWndw : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kWidth = 640;
    static constexpr int kHeight = 480;
    static constexpr int kMinimumSide = 400;
    // Where the patient window's button shows a hidden inspector: left, top (pixels).
    static constexpr int kShownLeft = 40;
    static constexpr int kShownTop = 70;
    // Poll timers' period, ms.
    static constexpr int kPollMs = 1000;

    // The one window, built on first use; Existing() is null when there is none.
    static PinnacleFileWndw *Instance();
    static PinnacleFileWndw *Existing();
    // The patient window's "Pinnacle Inspector...": a hidden inspector moves to kShownLeft,
    // kShownTop and shows; a visible one is left alone.
    static void ShowFromPatientWindow();

    // ---- Properties ----
    // The list is to be rebuilt by the next UpdatePinnacleFileList.
    bool listDirty = false;
    // The element list last put on display.
    std::shared_ptr<PinnacleElementList> pPDE;
    // The server folder of the last listing request, ending in "/"; empty before the first.
    QString planFolderPath;

    // ---- The file and its list ----
    void Init();
    // Rebuilds the list from `list` when listDirty is set (and clears it).
    void UpdatePinnacleFileList(const std::shared_ptr<PinnacleElementList> &list);
    // Asks for a file, reads it and makes its top-level rows, and then puts the file into
    // gPinnacleFile and its rows into the list. A file that takes longer than a moment shows the
    // progress window with Stop. False when the user cancelled or stopped, or the file was
    // refused (with a message): then neither the tree nor the list changed.
    bool OpenPinnacleFile();
    // Adds one row per element of `list` below `row` (null: at the top level), in file order;
    // a block start becomes a folder row.
    void InsertInList(const std::shared_ptr<PinnacleElementList> &list, QTreeWidgetItem *row);
    // The rows InsertInList adds, made in no list yet. `going`, told every few rows how many of
    // how many are made, stops the making with false: the rows made are then dropped and none
    // is answered.
    QList<QTreeWidgetItem *>
    NewRows(const std::shared_ptr<PinnacleElementList> &list,
            const std::function<bool(qsizetype done, qsizetype total)> &going = {}) const;
    void HandleResize();
    void OpenFileBtn_Action(PushButton *control);
    void pinnacleFileList_ExpandRow(TreeList *control, QTreeWidgetItem *row);

    // What a row stands for: the element's nesting level (0 at the top) and its block.
    static int32_t RowLevel(const QTreeWidgetItem *row);
    static std::shared_ptr<PinnacleElementList> RowBlock(const QTreeWidgetItem *row);
    // The text colour of a row at nesting `level`: ten colours, black from level 10 on.
    static QColor LevelColor(int32_t level);

    // ---- Plan-folder import ----
    // Shows the server folder of the patient window's chosen patient and plan (never the
    // password).
    void UpdateFTPFileBtn();
    void FTPFileBtn_Action(PushButton *control);
    // Starts the listing of the chosen plan's server folder.
    void GetPinnaclePlanFolder();
    void FileTimer_Action();
    // Starts the fetch of the plain files the listing named.
    void CopyPinnacleDir();
    void CopyDirTimer_Action();
    // The listing or copy running now, or null.
    FtpSession *RunningTransfer() const;
    // The program is quitting: the listing and the copy end at once, in silence, nothing
    // copied and nothing shown, and the progress window goes with them (as the patient
    // window's StopTransfers).
    void StopTransfers();
    TransferProgress *Progress() const { return m_progress; }

    // ---- Control accessors ----
#define TARSEL_ACCESSOR(Type, Name) Type *Name() const;
    PINNACLEFILEWNDW_CONTROLS(TARSEL_ACCESSOR)
#undef TARSEL_ACCESSOR

protected:
    bool event(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    PinnacleFileWndw();
    void Event_Open();
    template <class T> T *Control(const QString &name) const
    {
        return qobject_cast<T *>(m_registry.value(name));
    }
    // Makes sure "VekPinnacle" exists, creating it after telling the user; false (with a
    // message) when it still does not.
    bool EnsurePinnacleFolder(bool create);
    FtpSession *NewSession(const QString &folder, int32_t timeoutSeconds);
    // The tick of a poll timer watching `session`: true when it succeeded (the session is gone
    // then); a failure is shown once, with `what` went wrong.
    bool TakeResult(QPointer<FtpSession> &session, QTimer *timer, const QString &what);

    QHash<QString, QObject *> m_registry;
    QPointer<FtpSession> m_listing;
    QPointer<FtpSession> m_copy;
    // The plain files the last successful listing named, for the copy that follows it.
    QStringList m_listedFiles;
    TransferProgress *m_progress = nullptr;
};

// For scripts/screenshot: shows the inspector on a small plan file written into `folder`, with
// a folder open, saves the picture "inspector.png" there and closes the window again.
void SaveInspectorScreenshot(const QString &folder);
