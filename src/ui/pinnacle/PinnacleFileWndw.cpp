/*
 * Shows a planning file as a lazily built tree in a single inspector window, rebuilt after its
 * close box deletes it. Each row stores its element's nesting level and its block's shared pointer
 * in column 0's data, and expanding a folder row makes the rows for that block from the stored
 * pointer. OpenPinnacleFile parses into a tree of its own and makes its rows under one progress
 * bar, and only after both succeed moves the elements into gPinnacleFile and swaps the list's
 * rows. UpdatePinnacleFileList rebuilds only while listDirty is set. The constructor wires the
 * form's handlers and two repeating poll timers, which it does not start.
 */
#include "ui/pinnacle/PinnacleFileWndw.h"

#include "core/Colors.h"
#include "core/ImportState.h"
#include "core/PrefsClass.h"
#include "core/SettingsState.h"
#include "planimport/PinnacleElement.h"
#include "planimport/PinnacleElementList.h"
#include "planimport/PinnacleFileSyntax.h"
#include "planimport/PinnaclePlanFiles.h"
#include "platform/AtomicFile.h"
#include "platform/MessageGateway.h"
#include "ui/kit/CloseOnEscape.h"
#include "ui/kit/Label.h"
#include "ui/kit/PushButton.h"
#include "ui/kit/TreeList.h"
#include "ui/kit/WorkProgress.h"

#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QTimer>
#include <QTreeWidgetItem>

namespace {

// Where a row keeps its element's nesting level and its block (column 0's data).
constexpr int kLevelRole = Qt::UserRole;
// A row's shared pointer keeps its block alive for as long as the row exists.
constexpr int kBlockRole = Qt::UserRole + 1;

QPointer<PinnacleFileWndw> &TheWindow()
{
    static QPointer<PinnacleFileWndw> window;
    return window;
}

} // namespace

PinnacleFileWndw *PinnacleFileWndw::Instance()
{
    QPointer<PinnacleFileWndw> &window = TheWindow();
    if (!window) {
        window = new PinnacleFileWndw();
        window->Event_Open();
    }
    return window;
}

PinnacleFileWndw *PinnacleFileWndw::Existing()
{
    return TheWindow();
}

void PinnacleFileWndw::ShowFromPatientWindow()
{
    // Instance builds and opens the window first when none exists.
    PinnacleFileWndw *window = Instance();
    if (window->isVisible())
        return;
    // Left and top of the content area, as the window's other positions are given.
    window->setGeometry(kShownLeft, kShownTop, window->width(), window->height());
    window->show();
    window->raise();
    window->activateWindow();
}

PinnacleFileWndw::PinnacleFileWndw() : QWidget(nullptr)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowMaximizeButtonHint);
    setWindowTitle(QStringLiteral("Pinnacle Inspector"));
    setMinimumSize(kMinimumSide, kMinimumSide);
    resize(kWidth, kHeight);
    CloseOnEscape(this);

    const FormFile form = ReadForm(QStringLiteral(":/forms/PinnacleFileWndw.form"), {});
    FormBuilder builder(this, m_registry);
    // Handlers are bound by control name; the other controls get none.
    builder.BuildForm(form, {TARSEL_ON(PinnacleFileWndw, pinnacleFileList, ExpandRow),
                             TARSEL_ON(PinnacleFileWndw, OpenFileBtn, Action),
                             TARSEL_ON(PinnacleFileWndw, FTPFileBtn, Action)});
    TreeList *list = pinnacleFileList();
    list->SetColumnShares(QStringLiteral("60,40"));
    list->SetRowShades(gWhiteC, gVeryPaleGrayC);
    // Both timers repeat every kPollMs once started; Init stops them.
    const std::pair<QTimer *, void (PinnacleFileWndw::*)()> timers[] = {
        {FileTimer(), &PinnacleFileWndw::FileTimer_Action},
        {CopyDirTimer(), &PinnacleFileWndw::CopyDirTimer_Action}};
    for (auto [timer, handler] : timers) {
        timer->setSingleShot(false);
        timer->setInterval(kPollMs);
        connect(timer, &QTimer::timeout, this, handler);
    }
    HandleResize();
}

// Each accessor finds its control by its own name, and qobject_cast answers null when the control
// is missing or of another kind.
#define TARSEL_ACCESSOR(Type, Name)                                                                \
    Type *PinnacleFileWndw::Name() const                                                           \
    {                                                                                              \
        return Control<Type>(QStringLiteral(#Name));                                               \
    }
PINNACLEFILEWNDW_CONTROLS(TARSEL_ACCESSOR)
#undef TARSEL_ACCESSOR

void PinnacleFileWndw::Event_Open()
{
    // Init marks the list for rebuilding, stops both timers and forgets the plan folder, and then
    // the button is filled from the patient window's choice.
    Init();
    UpdateFTPFileBtn();
}

void PinnacleFileWndw::Init()
{
    listDirty = true;
    FileTimer()->stop();
    CopyDirTimer()->stop();
    planFolderPath.clear();
}

bool PinnacleFileWndw::event(QEvent *event)
{
    // The base class handles the event first; each activation refreshes the button from the
    // patient window's present choice.
    const bool result = QWidget::event(event);
    if (event->type() == QEvent::WindowActivate)
        UpdateFTPFileBtn();
    return result;
}

void PinnacleFileWndw::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    HandleResize();
}

void PinnacleFileWndw::HandleResize()
{
    const int w = width();
    const int h = height();
    // Everything is anchored to the window's edges; at 640 by 480 the list is 600 by 400 at 20,
    // 14, the label row sits at y 420 and the buttons at y 440.
    pinnacleFileList()->setGeometry(20, 14, w - 40, h - 80);
    OpenFileBtn()->setGeometry(w - 200, h - 40, 180, 20);
    FTPFileBtn()->setGeometry(20, h - 40, 120, 20);
    StaticText1()->setGeometry(20, h - 60, 142, 15);
    FTPFilePath()->setGeometry(180, h - 60, w - 200, 15);
}

// ---- The file and its list ----

void PinnacleFileWndw::OpenFileBtn_Action(PushButton *)
{
    OpenPinnacleFile();
}

bool PinnacleFileWndw::OpenPinnacleFile()
{
    FileDialogRequest request;
    request.title = QStringLiteral("Select a Pinnacle file");
    request.prompt = QStringLiteral("Select a Pinnacle file");
    const QString folder = PinnacleFolder();
    if (QFileInfo(folder).isDir())
        request.folder = folder;
    request.fileName = gPrefs ? gPrefs->pinnaclePlanTrialFilename : QString();
    const QString path = Messages().ChooseOpenFile(request);
    // An empty path means the user cancelled the dialog.
    if (path.isEmpty())
        return false;
    // The file is read into a tree of its own and its rows are made in no list, so that Stop, or
    // a refused file, leaves the tree and the list as they were.
    auto tree = std::make_shared<PinnacleElementList>();
    QString error;
    bool read = false;
    QList<QTreeWidgetItem *> rows;
    {
        // The reading takes the first nine tenths of the bar, the rows the last.
        constexpr int kSteps = 1000;
        constexpr int kReadSteps = 900;
        WorkProgress progress(QStringLiteral("Reading the planning file"), false, true);
        read = ParsePinnacleFile(path, *tree, error, PinnacleParseLimits(),
                                 [&progress](qint64 done, qint64 total) {
                                     // Reading fills 0 to 900 of 1000 steps; halfway through the
                                     // file, 900 / 2 gives 450.
                                     return progress.Report(int(done * kReadSteps / total), kSteps);
                                 });
        if (read) {
            rows = NewRows(tree, [&progress](qsizetype done, qsizetype total) {
                // Row making fills steps 900 to 1000; 2048 of 4096 rows gives 900 + 100 / 2 = 950.
                // std::max keeps an empty list from dividing by zero.
                return progress.Report(
                    kReadSteps + int(done * (kSteps - kReadSteps) / std::max<qsizetype>(total, 1)),
                    kSteps);
            });
        }
        // A Stop during reading or row making drops any rows made, so neither gPinnacleFile nor
        // the list changes.
        if (progress.StopRequested()) {
            qDeleteAll(rows);
            return false;
        }
    }
    if (!read) {
        // The parser's own error is preferred, with a generic message naming the path as the
        // fallback.
        ShowMessage(error.isEmpty() ? QStringLiteral("The file \"%1\" could not be read.").arg(path)
                                    : error,
                    QString(), MessageIcon::Caution);
        return false;
    }
    // The existing gPinnacleFile object is reused, so every holder of that shared pointer sees the
    // new elements.
    if (!gPinnacleFile)
        gPinnacleFile = std::make_shared<PinnacleElementList>();
    gPinnacleFile->item = std::move(tree->item);
    pPDE = gPinnacleFile;
    // The list now matches the file, so a later UpdatePinnacleFileList leaves it alone.
    listDirty = false;
    TreeList *list = pinnacleFileList();
    // The old rows are deleted before the new top-level rows go in.
    list->DeleteAllRows();
    list->addTopLevelItems(rows);
    return true;
}

void PinnacleFileWndw::UpdatePinnacleFileList(const std::shared_ptr<PinnacleElementList> &list)
{
    // A clean list is left as it is, so callers set listDirty to force a rebuild.
    if (!listDirty)
        return;
    listDirty = false;
    pinnacleFileList()->DeleteAllRows();
    InsertInList(list, nullptr);
}

void PinnacleFileWndw::InsertInList(const std::shared_ptr<PinnacleElementList> &list,
                                    QTreeWidgetItem *row)
{
    const QList<QTreeWidgetItem *> rows = NewRows(list);
    if (row)
        row->addChildren(rows);
    else
        pinnacleFileList()->addTopLevelItems(rows);
}

QList<QTreeWidgetItem *>
PinnacleFileWndw::NewRows(const std::shared_ptr<PinnacleElementList> &list,
                          const std::function<bool(qsizetype done, qsizetype total)> &going) const
{
    QList<QTreeWidgetItem *> rows;
    // A null block (such as a row with no stored block) gives no rows.
    if (!list)
        return rows;
    constexpr qsizetype kRowsBetweenReports = 4096;
    const qsizetype total = qsizetype(list->item.size());
    const int columns = pinnacleFileList()->columnCount();
    rows.reserve(total);
    for (const std::shared_ptr<PinnacleElement> &element : list->item) {
        // `going` is asked before rows 0, 4096, 8192 and so on, each time with the count made so
        // far; false deletes those rows and answers none.
        if (going && rows.size() % kRowsBetweenReports == 0 && !going(rows.size(), total)) {
            qDeleteAll(rows);
            return {};
        }
        if (!element)
            continue;
        QTreeWidgetItem *added =
            TreeList::NewRow({element->tag, element->value}, element->container != nullptr);
        added->setData(0, kLevelRole, element->level);
        // The row keeps its block alive, so it still opens after another file was read.
        added->setData(0, kBlockRole, QVariant::fromValue(element->container));
        const QColor colour = LevelColor(element->level);
        // Every column takes the level's colour.
        for (int column = 0; column < columns; ++column)
            added->setForeground(column, colour);
        rows << added;
    }
    return rows;
}

void PinnacleFileWndw::pinnacleFileList_ExpandRow(TreeList *, QTreeWidgetItem *row)
{
    InsertInList(RowBlock(row), row);
}

int32_t PinnacleFileWndw::RowLevel(const QTreeWidgetItem *row)
{
    // A null row, or one with no stored level, reads as level 0.
    return row ? row->data(0, kLevelRole).toInt() : 0;
}

std::shared_ptr<PinnacleElementList> PinnacleFileWndw::RowBlock(const QTreeWidgetItem *row)
{
    if (!row)
        return nullptr;
    // A null row, or one with no stored block, gives a null pointer.
    return row->data(0, kBlockRole).value<std::shared_ptr<PinnacleElementList>>();
}

QColor PinnacleFileWndw::LevelColor(int32_t level)
{
    const QColor *const colours[] = {&gBlackC, &gRedC,       &gDarkBlueC, &gDarkGreenC,
                                     &gBlueC,  &gChocolateC, &gPurpleC,   &gDarkGrayC,
                                     &gBrownC, &gBrightBlueC};
    // Level 3 gives dark green; a negative level, or one of 10 or more such as 12, gives black.
    if (level < 0 || level >= int32_t(std::size(colours)))
        return gBlackC;
    return *colours[level];
}

void SaveInspectorScreenshot(const QString &folder)
{
    const QString path = QDir(folder).filePath(QStringLiteral("sample.Trial"));
    const QByteArray sample = "Trial ={\n"
                              "  Name = \"Pelvis AP/PA\";\n"
                              "  PrescriptionList ={\n"
                              "    Prescription ={\n"
                              "      Name = \"Primary\";\n"
                              "      PrescriptionDose = 180;\n"
                              "      NumberOfFractions = 25;\n"
                              "    };\n"
                              "  };\n"
                              "  BeamList ={\n"
                              "    Beam ={\n"
                              "      Name = \"AP\";\n"
                              "      MachineEnergyName = \"6X\";\n"
                              "    };\n"
                              "  };\n"
                              "};\n"
                              "Comment = \"Sample plan\";\n";
    auto tree = std::make_shared<PinnacleElementList>();
    QString error;
    // If the sample cannot be written or parsed, nothing is shown and no picture is saved.
    if (!WriteFileAtomically(path, sample) || !ParsePinnacleFile(path, *tree, error))
        return;
    PinnacleFileWndw *window = PinnacleFileWndw::Instance();
    // Forces the rebuild even when the list was clean.
    window->listDirty = true;
    window->pPDE = tree;
    window->UpdatePinnacleFileList(tree);
    TreeList *list = window->pinnacleFileList();
    // Opens the first top-level row, and its second child when there is one, so that the picture
    // shows nested rows.
    if (QTreeWidgetItem *trial = list->topLevelItem(0)) {
        trial->setExpanded(true);
        if (trial->childCount() > 1)
            trial->child(1)->setExpanded(true);
    }
    PinnacleFileWndw::ShowFromPatientWindow();
    // The grab runs 300 ms later, once the event loop has shown and painted the window; the close
    // then deletes the window.
    QTimer::singleShot(300, window, [window, folder]() {
        window->grab().save(QDir(folder).filePath(QStringLiteral("inspector.png")));
        window->close();
    });
}
