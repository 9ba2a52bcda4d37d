/*
 * Checks the three shared menu bars and the command router against fixed tables and scenarios.
 * Each bar's expected rows come from a builder (Bar0, Bar1, Bar2), and CheckBar compares them in
 * order with the bar's Items(), its menus and the QAction each name returns. The routing tests
 * register window and application handlers on the singleton CommandRouter. They then dispatch or
 * trigger items and record each handler call in a list. Each routing test calls Clear() first and
 * last, and the two modal tests re-enable every MenuBar0 item so the shared bar reaches later
 * tests enabled.
 */
#include "ui/commands/MenuBars.h"
#include "ui/commands/CommandRouter.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// One expected item, in bar order: the owning menu's object name, the item's name, its caption
// with & marking the mnemonic, and its kind.
struct Row
{
    const char *menu;
    const char *name;
    // For separators the caption is "-" and is not compared; CheckBar instead requires an empty
    // action text.
    const char *caption;
    const char *shortcut; // portable text of the key sequence; "" for none
    MenuItemKind kind;
};

using K = MenuItemKind;

// Edit rows shared by MenuBar0 and MenuBar2, appended after their File rows; MenuBar1's Edit menu
// adds field items, so Bar1 spells its rows out.
const Row kEditRows[] = {
    {"EditMenu", "EditUndo", "&Undo", "Ctrl+Z", K::Ordinary},
    {"EditMenu", "UntitledMenu1", "-", "", K::Separator},
    {"EditMenu", "EditCut", "Cu&t", "Ctrl+X", K::Ordinary},
    {"EditMenu", "EditCopy", "&Copy", "Ctrl+C", K::Ordinary},
    {"EditMenu", "EditPaste", "&Paste", "Ctrl+V", K::Ordinary},
    {"EditMenu", "EditClear", "&Delete", "", K::Ordinary},
    {"EditMenu", "UntitledMenu0", "-", "", K::Separator},
    {"EditMenu", "EditSelectAll", "Select &All", "Ctrl+A", K::Ordinary},
};

// MenuBar0 expects five File rows, the eight shared Edit rows, then one Calculators row: 14 items.
std::vector<Row> Bar0()
{
    std::vector<Row> rows = {
        {"FileMenu", "FileNew", "New", "", K::Ordinary},
        {"FileMenu", "UntitledSeparator0", "-", "", K::Separator},
        {"FileMenu", "FileAbout", "About Tarsel...", "", K::About},
        {"FileMenu", "FilePrefs", "Preferences...", "", K::Preferences},
        {"FileMenu", "FileQuit", "&Quit", "Ctrl+Q", K::Quit},
    };
    // Appending at the end keeps table order, which matters because CheckBar compares by index.
    rows.insert(rows.end(), std::begin(kEditRows), std::end(kEditRows));
    rows.push_back({"CalculatorsMenu", "CalculatorsGap", "Gap", "", K::Ordinary});
    return rows;
}

// MenuBar1 expects 21 File rows, 11 Edit rows, one Calculators and one Utilities row: 34 items.
std::vector<Row> Bar1()
{
    return {
        {"FileMenu", "FileNew", "New", "", K::Ordinary},
        {"FileMenu", "FileOpen", "Open...", "", K::Ordinary},
        {"FileMenu", "UntitledMenu3", "-", "", K::Separator},
        {"FileMenu", "FileSave", "Save", "", K::Ordinary},
        {"FileMenu", "FileSaveAs", "Save As...", "", K::Ordinary},
        {"FileMenu", "DeleteOldFiles", "Delete Old Files...", "", K::Ordinary},
        {"FileMenu", "FilePatientID", "Patient Details...", "", K::Ordinary},
        {"FileMenu", "UntitledMenu2", "-", "", K::Separator},
        {"FileMenu", "FilePageSetup", "Page Setup...", "", K::Ordinary},
        {"FileMenu", "FilePrint", "Print Field #1...", "", K::Ordinary},
        {"FileMenu", "FilePrintAllIncludedFields", "Print All Included Fields", "", K::Ordinary},
        {"FileMenu", "FilePrintPDDTable", "Print PDD Table...", "", K::Ordinary},
        {"FileMenu", "FilePrintTMRTable", "Print TMR Table...", "", K::Ordinary},
        {"FileMenu", "FilePrintTARTable", "Print TAR Table...", "", K::Ordinary},
        {"FileMenu", "FilePrintSARTable", "Print SAR Table...", "", K::Ordinary},
        {"FileMenu", "FilePrintXOAR", "Print XOAR...", "", K::Ordinary},
        {"FileMenu", "FilePrintYOAR", "Print YOAR...", "", K::Ordinary},
        {"FileMenu", "UntitledMenu1", "-", "", K::Separator},
        {"FileMenu", "FileAbout", "About Tarsel...", "", K::About},
        {"FileMenu", "FilePrefs", "Preferences...", "", K::Preferences},
        {"FileMenu", "FileQuit", "&Quit", "Ctrl+Q", K::Quit},
        {"EditMenu", "EditUndo", "&Undo", "Ctrl+Z", K::Ordinary},
        {"EditMenu", "UntitledMenu0", "-", "", K::Separator},
        {"EditMenu", "EditCut", "Cu&t", "Ctrl+X", K::Ordinary},
        {"EditMenu", "EditCopy", "&Copy", "Ctrl+C", K::Ordinary},
        {"EditMenu", "EditPaste", "&Paste", "Ctrl+V", K::Ordinary},
        {"EditMenu", "EditClear", "&Delete", "", K::Ordinary},
        {"EditMenu", "UntitledItem", "-", "", K::Separator},
        {"EditMenu", "EditCopyfield", "Copy field", "", K::Ordinary},
        {"EditMenu", "EditPastefield", "Paste field", "", K::Ordinary},
        {"EditMenu", "EditOpposefield", "Oppose field", "", K::Ordinary},
        {"EditMenu", "EditClearfield", "Clear field", "", K::Ordinary},
        {"CalculatorsMenu", "CalculatorsGap", "Gap", "", K::Ordinary},
        {"UtilitiesMenu", "UtilitiesIsodose", "Isodose", "", K::Ordinary},
    };
}

// MenuBar2 expects six File rows, with no New and no separator and Preferences before About, then
// the shared Edit rows: 14 items.
std::vector<Row> Bar2()
{
    std::vector<Row> rows = {
        {"FileMenu", "FilePageSetup", "Page Setup...", "", K::Ordinary},
        {"FileMenu", "FilePrint", "Print Field #1...", "", K::Ordinary},
        {"FileMenu", "FilePrintAllIncluded", "Print All Included Fields...", "", K::Ordinary},
        {"FileMenu", "FilePrefs", "Preferences...", "", K::Preferences},
        {"FileMenu", "FileAbout", "About Tarsel...", "", K::About},
        {"FileMenu", "FileQuit", "&Quit", "Ctrl+Q", K::Quit},
    };
    rows.insert(rows.end(), std::begin(kEditRows), std::end(kEditRows));
    return rows;
}

// One bar under test: a label for the failure trace, the bar's accessor, its row builder and its
// menus as "objectName caption" strings in bar order.
struct BarCase
{
    const char *label;
    MenuBarClass &(*bar)();
    std::vector<Row> (*rows)();
    QStringList menus; // "name caption"
};

// Compares the menu list first, then the item count, then each row against both the item spec and
// the action looked up by name.
void CheckBar(const BarCase &c)
{
    SCOPED_TRACE(c.label);
    MenuBarClass &bar = c.bar();
    QStringList menus;
    for (const MenuSpec &m : bar.Menus())
        menus << m.name + " " + m.caption;
    EXPECT_EQ(menus, c.menus);
    const std::vector<Row> rows = c.rows();
    // ASSERT ends the case on a count mismatch, so Items()[i] below stays in range.
    ASSERT_EQ(bar.Items().size(), rows.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        const Row &row = rows[i];
        const MenuItemSpec &item = bar.Items()[i];
        SCOPED_TRACE(row.name);
        EXPECT_EQ(item.menu, row.menu);
        EXPECT_EQ(item.name, row.name);
        EXPECT_EQ(item.kind, row.kind);
        // ASSERT_TRUE stops before a null action would be dereferenced.
        QAction *action = bar.Item(row.name);
        ASSERT_TRUE(action);
        EXPECT_EQ(action->isSeparator(), row.kind == K::Separator);
        if (row.kind == K::Separator) {
            // A separator with a text is drawn as a titled section: "-" before the line.
            EXPECT_TRUE(action->text().isEmpty());
        } else if (QString(row.name) != "FilePrint") {
            EXPECT_EQ(action->text(), row.caption);
        }
        // Portable text makes "Ctrl+Z" compare the same on every platform; an item with no
        // shortcut yields "", as in the separator rows.
        EXPECT_EQ(action->shortcut().toString(QKeySequence::PortableText), row.shortcut);
        // Holds only if earlier tests left the shared bars' items enabled, which is why they
        // restore them.
        EXPECT_TRUE(action->isEnabled());
        EXPECT_FALSE(action->isCheckable());
    }
}

} // namespace

TEST(MenuBars, ItemsCaptionsAndShortcutsMatchTheTables)
{
    const BarCase cases[] = {
        {"MenuBar0",
         MenuBar0,
         Bar0,
         {"FileMenu &File", "EditMenu &Edit", "CalculatorsMenu Calculators"}},
        {"MenuBar1",
         MenuBar1,
         Bar1,
         {"FileMenu &File", "EditMenu &Edit", "CalculatorsMenu Calculators",
          "UtilitiesMenu Utilities"}},
        {"MenuBar2", MenuBar2, Bar2, {"FileMenu &File", "EditMenu &Edit"}},
    };
    // Index 0 shows as "#1" (the print-caption test shows 11 as "#12"), giving the caption the
    // check after the loop expects.
    SetFilePrintCaptions(0);
    for (const BarCase &c : cases)
        CheckBar(c);
    // Only MenuBar1 is checked here; MenuBar0 has no FilePrint row.
    EXPECT_EQ(MenuBar1().Item("FilePrint")->text(), "Print Field #1...");
}

// About, Preferences and Quit carry Qt menu roles so Qt may move them into the application menu on
// platforms that have one; an ordinary item such as EditCopy keeps NoRole.
TEST(MenuBars, ApplicationMenuItemsCarryTheirRoles)
{
    for (MenuBarClass *bar : {&MenuBar0(), &MenuBar1(), &MenuBar2()}) {
        EXPECT_EQ(bar->Item("FileAbout")->menuRole(), QAction::AboutRole);
        EXPECT_EQ(bar->Item("FilePrefs")->menuRole(), QAction::PreferencesRole);
        EXPECT_EQ(bar->Item("FileQuit")->menuRole(), QAction::QuitRole);
        EXPECT_EQ(bar->Item("EditCopy")->menuRole(), QAction::NoRole);
    }
}

TEST(MenuBars, PrintCaptionFollowsTheCurrentFieldInBothBars)
{
    // The zero-based field index 11 gives "#12" in both bars that have FilePrint; resetting to 0
    // leaves "#1" for later tests.
    SetFilePrintCaptions(11);
    EXPECT_EQ(MenuBar1().Item("FilePrint")->text(), "Print Field #12...");
    EXPECT_EQ(MenuBar2().Item("FilePrint")->text(), "Print Field #12...");
    SetFilePrintCaptions(0);
    EXPECT_EQ(MenuBar2().Item("FilePrint")->text(), "Print Field #1...");
}

TEST(MenuBars, OneSharedBarServesEveryWindowThatInstallsIt)
{
    // The accessor returns one object each call.
    EXPECT_EQ(&MenuBar0(), &MenuBar0());
    QMainWindow help, graph;
    // Each window gets its own QMenuBar, but its menus hold the bar's shared QAction objects.
    QMenuBar *a = MenuBar0().InstallOn(&help);
    QMenuBar *b = MenuBar0().InstallOn(&graph);
    EXPECT_EQ(MenuBar0().InstallOn(&help), a); // installing twice changes nothing
    // Three top-level actions: the File, Edit and Calculators menus.
    ASSERT_EQ(a->actions().size(), 3);
    QMenu *fileA = a->findChild<QMenu *>("FileMenu");
    QMenu *fileB = b->findChild<QMenu *>("FileMenu");
    ASSERT_TRUE(fileA && fileB);
    // Equal lists mean the very same action pointers, so a state change shows in every window at
    // once.
    EXPECT_EQ(fileA->actions(), fileB->actions());
    MenuBar0().Item("FileNew")->setEnabled(false);
    EXPECT_FALSE(fileB->actions().first()->isEnabled());
    // Restored so CheckBar's enabled check holds whatever the test order.
    MenuBar0().Item("FileNew")->setEnabled(true);
}

TEST(CommandRouting, FrontWindowFirstThenTheApplication)
{
    CommandRouter &router = CommandRouter::Instance();
    // The router is a singleton, so handlers from other tests are dropped first.
    router.Clear();
    QStringList calls;
    QWidget front;
    // A handler returns true to consume the command and false to let dispatch go on to the
    // application.
    router.RegisterWindowHandler(&front, "FileNew", [&calls]() {
        calls << "window";
        return false;
    });
    router.RegisterAppHandler("FileNew", [&calls]() {
        calls << "app";
        return false;
    });
    router.RegisterAppHandler("FilePrefs", [&calls]() {
        calls << "prefs";
        return false;
    });

    // Both handlers answer false, so a command both register reaches both, window first.
    EXPECT_FALSE(router.Dispatch("FileNew", &front));
    EXPECT_EQ(calls, (QStringList{"window", "app"}));
    // A window without a handler passes the command to the application.
    calls.clear();
    EXPECT_FALSE(router.Dispatch("FilePrefs", &front));
    EXPECT_EQ(calls, QStringList{"prefs"});
    // A window handler that answers true keeps it.
    calls.clear();
    // This second registration for the same window and name takes the place of the first: only one
    // "window" call is recorded.
    router.RegisterWindowHandler(&front, "FileNew", [&calls]() {
        calls << "window";
        return true;
    });
    EXPECT_TRUE(router.Dispatch("FileNew", &front));
    EXPECT_EQ(calls, QStringList{"window"});
    // Nobody handles it: nothing happens.
    EXPECT_FALSE(router.Dispatch("UtilitiesIsodose", &front));
    EXPECT_TRUE(router.HasHandler(&front, "FileNew"));
    EXPECT_FALSE(router.HasHandler(nullptr, "UtilitiesIsodose"));
    router.Clear();
}

// While a modal window is open (the block editor, the Preferences), which works on a copy, no
// menu runs a command, from any window's bar, and no item but the edit items shows enabled;
// once it is closed the commands run again.
TEST(CommandRouting, NoCommandRunsWhileAModalWindowIsOpen)
{
    CommandRouter &router = CommandRouter::Instance();
    router.Clear();
    QStringList calls;
    QMainWindow front;
    // Installing gives the window a menu bar whose FileMenu can receive aboutToShow below.
    MenuBar0().InstallOn(&front);
    router.RegisterWindowHandler(&front, "FileNew", [&calls]() {
        calls << "window";
        return false;
    });
    for (const char *item : {"FileNew", "FilePrefs"})
        router.RegisterAppHandler(item, [&calls, item]() {
            calls << item;
            return false;
        });
    QDialog modal;
    modal.setWindowModality(Qt::ApplicationModal);
    // show(), not exec(), keeps the dialog modal without blocking the test.
    modal.show();
    ASSERT_EQ(QApplication::activeModalWidget(), &modal);

    EXPECT_FALSE(router.Dispatch("FileNew", &front));
    // Dispatching from the modal dialog itself is refused as well.
    EXPECT_FALSE(router.Dispatch("FilePrefs", &modal));
    // Triggering the actions goes through the router too, and is blocked the same way.
    MenuBar0().Item("FileNew")->trigger();
    MenuBar0().Item("FilePrefs")->trigger();
    EXPECT_TRUE(calls.isEmpty()) << calls.join(' ').toStdString();
    // HasHandler answers false while the modal is open, though both handlers are registered.
    EXPECT_FALSE(router.HasHandler(&front, "FileNew"));
    EXPECT_FALSE(router.HasHandler(nullptr, "FilePrefs"));
    QMenu *file = front.menuBar()->findChild<QMenu *>(QStringLiteral("FileMenu"));
    ASSERT_NE(file, nullptr);
    // Emitting the signal by hand runs the bar's refresh of enabled states without opening the
    // menu.
    emit file->aboutToShow();
    for (const char *item : {"FileNew", "FilePrefs", "FileQuit"})
        EXPECT_FALSE(MenuBar0().Item(item)->isEnabled()) << item;

    modal.hide();
    ASSERT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_FALSE(router.Dispatch("FileNew", &front));
    // The window handler returns false, so the application handler runs after it.
    EXPECT_EQ(calls, (QStringList{"window", "FileNew"}));
    emit file->aboutToShow();
    for (const char *item : {"FileNew", "FilePrefs", "FileQuit"})
        EXPECT_TRUE(MenuBar0().Item(item)->isEnabled()) << item;
    // The shared bar's items as the next test finds them: enabled.
    for (const MenuItemSpec &item : MenuBar0().Items())
        MenuBar0().Item(item.name)->setEnabled(true);
    router.Clear();
}

// A window modal to one window only (a transfer's progress, modal to the window it works for)
// blocks no command and no menu item; one modal to the whole program disables the items of a
// menu opened meanwhile, and their shortcuts come back as soon as it closes, without a menu
// being opened again: Ctrl+Q then reaches Quit. Before, a window modal to one window disabled
// every item, and after a modal window closed Ctrl+Q did nothing until a menu was opened.
TEST(CommandRouting, MenusFollowOnlyTheWindowsModalToTheWholeProgram)
{
    CommandRouter &router = CommandRouter::Instance();
    router.Clear();
    QStringList calls;
    for (const char *item : {"FileNew", "FileQuit"})
        router.RegisterAppHandler(item, [&calls, item]() {
            calls << item;
            return false;
        });
    QMainWindow front;
    MenuBar0().InstallOn(&front);
    // Shown so it can become the active window for the Ctrl+Q click.
    front.show();
    QWidget worksFor; // the window a transfer works for
    worksFor.show();
    QMenu *file = front.menuBar()->findChild<QMenu *>(QStringLiteral("FileMenu"));
    ASSERT_NE(file, nullptr);

    // Modal to worksFor only, so ModalWindowOpen() stays false and the front window's items stay
    // live.
    QDialog progress(&worksFor);
    progress.setWindowModality(Qt::WindowModal);
    progress.show();
    EXPECT_FALSE(CommandRouter::ModalWindowOpen());
    emit file->aboutToShow();
    for (const char *item : {"FileNew", "FileQuit"})
        EXPECT_TRUE(MenuBar0().Item(item)->isEnabled()) << item;
    router.Dispatch("FileNew", &front);
    EXPECT_EQ(calls, QStringList{"FileNew"});
    progress.hide();

    QDialog prefs;
    prefs.setWindowModality(Qt::ApplicationModal);
    prefs.show();
    EXPECT_TRUE(CommandRouter::ModalWindowOpen());
    emit file->aboutToShow();
    for (const char *item : {"FileNew", "FileQuit"})
        EXPECT_FALSE(MenuBar0().Item(item)->isEnabled()) << item;
    prefs.hide();
    // Processing events lets the bar re-enable its items on close without aboutToShow being
    // emitted again.
    QApplication::processEvents();
    for (const char *item : {"FileNew", "FileQuit"})
        EXPECT_TRUE(MenuBar0().Item(item)->isEnabled()) << item;

    front.activateWindow();
    QApplication::setActiveWindow(&front);
    // The shortcut reaches the Quit action only once the front window is active.
    EXPECT_TRUE(QTest::qWaitForWindowActive(&front));
    // Triggers FileQuit through its shortcut; the registered application handler only records the
    // call.
    QTest::keyClick(&front, Qt::Key_Q, Qt::ControlModifier);
    EXPECT_EQ(calls, (QStringList{"FileNew", "FileQuit"}));
    // The shared bar's items as the next test finds them: enabled.
    for (const MenuItemSpec &item : MenuBar0().Items())
        MenuBar0().Item(item.name)->setEnabled(true);
    router.Clear();
}

// The CalculatorsGap actions of two different bars both dispatch to the one application handler,
// so it counts 2.
TEST(CommandRouting, ChoosingAnItemReachesItsHandler)
{
    CommandRouter &router = CommandRouter::Instance();
    router.Clear();
    int gaps = 0;
    router.RegisterAppHandler("CalculatorsGap", [&gaps]() {
        ++gaps;
        return false;
    });
    MenuBar1().Item("CalculatorsGap")->trigger();
    MenuBar0().Item("CalculatorsGap")->trigger();
    EXPECT_EQ(gaps, 2);
    router.Clear();
}
