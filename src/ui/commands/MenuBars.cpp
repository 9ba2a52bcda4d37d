/*
 * Builds three shared menu bars from tables of menus and items, with each item one QAction owned
 * by its MenuBarClass, and installs a bar on main windows. A chosen item runs ApplyEditCommand for
 * the standard edit names and CommandRouter::Dispatch for every other name. Enabling is worked out
 * again each time a menu is about to show. Through an event filter it is also worked out again,
 * queued, once the window last enabled for is unblocked. Because the actions are shared, a caption
 * set by SetFilePrintCaptions or any enabled state shows in every window carrying that bar.
 */
#include "ui/commands/MenuBars.h"

#include "ui/commands/CommandRouter.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace {

using K = MenuItemKind;

// The edit menu of MenuBar0 and MenuBar2, in order.
std::vector<MenuItemSpec> StandardEditMenu()
{
    // Item names within one bar must differ, separators included: actions are looked up by name,
    // so a repeated name would put the same action at both places.
    return {
        {"EditMenu", "EditUndo", "&Undo", "Cmd+Z", K::Ordinary},
        {"EditMenu", "UntitledMenu1", "-", "", K::Separator},
        {"EditMenu", "EditCut", "Cu&t", "Cmd+X", K::Ordinary},
        {"EditMenu", "EditCopy", "&Copy", "Cmd+C", K::Ordinary},
        {"EditMenu", "EditPaste", "&Paste", "Cmd+V", K::Ordinary},
        {"EditMenu", "EditClear", "&Delete", "", K::Ordinary},
        {"EditMenu", "UntitledMenu0", "-", "", K::Separator},
        {"EditMenu", "EditSelectAll", "Select &All", "Cmd+A", K::Ordinary},
    };
}

// Takes `a` by value and appends `b`, so the result keeps a's items first, then b's, in table
// order.
std::vector<MenuItemSpec> Join(std::vector<MenuItemSpec> a, const std::vector<MenuItemSpec> &b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

QKeySequence ToKeySequence(const QString &shortcut)
{
    // "Cmd" is the platform's command modifier: Qt's Ctrl, which is Command on macOS.
    QString text = shortcut;
    // Example: "Cmd+Q" becomes "Ctrl+Q". An empty shortcut gives an empty QKeySequence, that is,
    // no shortcut.
    text.replace(QStringLiteral("Cmd+"), QStringLiteral("Ctrl+"));
    return QKeySequence(text);
}

QAction::MenuRole ToRole(MenuItemKind kind)
{
    // Ordinary items and separators get NoRole, so Qt leaves them in the menu where the table puts
    // them.
    switch (kind) {
    case K::About:
        return QAction::AboutRole;
    case K::Preferences:
        return QAction::PreferencesRole;
    case K::Quit:
        return QAction::QuitRole;
    default:
        return QAction::NoRole;
    }
}

// The focus widget can sit in a modal window. Only these three text classes count; any other
// focused widget gives null.
QWidget *FocusedTextControl()
{
    QWidget *focus = QApplication::focusWidget();
    if (qobject_cast<QLineEdit *>(focus) || qobject_cast<QTextEdit *>(focus) ||
        qobject_cast<QPlainTextEdit *>(focus))
        return focus;
    return nullptr;
}

} // namespace

MenuBarClass::MenuBarClass(const QString &name, std::vector<MenuSpec> menus,
                           std::vector<MenuItemSpec> items)
    : m_name(name), m_menus(std::move(menus)), m_items(std::move(items))
{
    // The bar's own name, so it can be found by name.
    setObjectName(name);
    // Menus are items too: created with their caption, enabled and visible, no shortcut.
    for (const MenuSpec &menu : m_menus) {
        // The menu actions go into m_actions under the menu's name, which is why Item also answers
        // for menu names.
        auto *action = new QAction(menu.caption, this);
        action->setObjectName(menu.name);
        m_actions.insert(menu.name, action);
    }
    for (const MenuItemSpec &item : m_items) {
        // Parented to the bar, which owns every action. The bars are created with new and never
        // deleted, so the actions last for the whole program.
        auto *action = new QAction(this);
        action->setObjectName(item.name);
        action->setMenuRole(ToRole(item.kind));
        if (item.kind == K::Separator) {
            // A separator's "-" caption only marks it in the table: a separator action with a
            // text is drawn as a titled section, the "-" before the line.
            action->setSeparator(true);
        } else {
            action->setText(item.caption);
            action->setShortcut(ToKeySequence(item.shortcut));
            // The lambda keeps its own copy of the name, not a reference into the item table.
            const QString command = item.name;
            // Using `this` as the context object ties the connection to the bar's lifetime.
            connect(action, &QAction::triggered, this, [command]() {
                // Standard edit items never reach the router, so a handler registered under one of
                // those names is not called from the menu.
                if (IsStandardEditItem(command))
                    ApplyEditCommand(command);
                else
                    CommandRouter::Instance().Dispatch(command);
            });
        }
        // Separators are stored too; UpdateEnabling skips them.
        m_actions.insert(item.name, action);
    }
}

QStringList MenuBarClass::ItemNames(const QString &menuName) const
{
    QStringList names;
    // Walks the whole item table, so the names come out in table order for that menu; an unknown
    // menu name gives an empty list.
    for (const MenuItemSpec &item : m_items)
        if (item.menu == menuName)
            names << item.name;
    return names;
}

bool MenuBarClass::IsStandardEditItem(const QString &name)
{
    // EditCopyfield and the other field items are not in this list, so they go through the router
    // like any ordinary command.
    static const QStringList kEdit = {"EditUndo",  "EditCut",   "EditCopy",
                                      "EditPaste", "EditClear", "EditSelectAll"};
    return kEdit.contains(name);
}

QMenuBar *MenuBarClass::InstallOn(QMainWindow *window)
{
    const QString key = QStringLiteral("tarselMenuBar");
    // The property records which bar a window already carries. Installing the same bar again
    // returns the existing menu bar without adding menus, connections or a second event filter.
    if (window->property(key.toLatin1()).toString() == m_name && window->menuBar())
        return window->menuBar();
    // setMenuBar hands this bar to the window, and the window deletes any menu bar it had before.
    auto *bar = new QMenuBar(window);
    bar->setObjectName(m_name);
    for (const MenuSpec &spec : m_menus) {
        // Each window gets its own QMenu objects; only the actions inside them are shared.
        QMenu *menu = bar->addMenu(spec.caption);
        menu->setObjectName(spec.name);
        // An item whose menu name matches no MenuSpec appears in no menu.
        for (const MenuItemSpec &item : m_items)
            if (item.menu == spec.name)
                menu->addAction(m_actions.value(item.name));
        // Opening any menu works out enabling for the window it belongs to; this also sets
        // m_enabledFor to that window.
        connect(menu, &QMenu::aboutToShow, this, [this, window]() { UpdateEnabling(window); });
    }
    // The filter is what lets the bar see the window's WindowUnblocked event.
    window->installEventFilter(this);
    window->setMenuBar(bar);
    window->setProperty(key.toLatin1(), m_name);
    return bar;
}

bool MenuBarClass::eventFilter(QObject *watched, QEvent *event)
{
    // Qt unblocks the window while the modal window that blocked it is still closing, so the
    // items are enabled once it has closed.
    if (event->type() == QEvent::WindowUnblocked && watched == m_enabledFor)
        QMetaObject::invokeMethod(
            this,
            [this]() {
                // The window may be destroyed before the queued call runs; the QPointer is then
                // null and nothing happens.
                if (m_enabledFor)
                    UpdateEnabling(m_enabledFor);
            },
            Qt::QueuedConnection);
    // The event is passed on unchanged; the filter never consumes it.
    return QObject::eventFilter(watched, event);
}

// An item is enabled when the front window or the application handles it; the edit items
// while a text control has the focus (also one of a modal window); Quit unless a window modal
// to the whole program is open, since no command runs then.
void MenuBarClass::UpdateEnabling(QWidget *window)
{
    // The actions are shared, so their state always reflects one window, the last one handled
    // here.
    m_enabledFor = window;
    // Read once per pass; every edit item gets the same answer.
    const bool textFocus = FocusedTextControl() != nullptr;
    for (const MenuItemSpec &item : m_items) {
        QAction *action = m_actions.value(item.name);
        if (item.kind == K::Separator || !action)
            continue;
        // Example: with the Preferences window open, ModalWindowOpen is true, so Quit is disabled
        // and HasHandler returns false for every routed item. Cut or Copy still turn on if a line
        // edit in that window has the focus.
        if (item.kind == K::Quit)
            action->setEnabled(!CommandRouter::ModalWindowOpen());
        else if (IsStandardEditItem(item.name))
            action->setEnabled(textFocus);
        else
            action->setEnabled(CommandRouter::Instance().HasHandler(window, item.name));
    }
}

MenuBarClass &MenuBar0()
{
    // A static pointer that is built on the first call and never freed, so the actions it owns
    // outlive every window.
    static auto *bar = new MenuBarClass(
        QStringLiteral("MenuBar0"),
        {{"FileMenu", "&File"}, {"EditMenu", "&Edit"}, {"CalculatorsMenu", "Calculators"}},
        Join(
            {
                {"FileMenu", "FileNew", "New", "", K::Ordinary},
                {"FileMenu", "UntitledSeparator0", "-", "", K::Separator},
                {"FileMenu", "FileAbout", "About Tarsel...", "", K::About},
                {"FileMenu", "FilePrefs", "Preferences...", "", K::Preferences},
                {"FileMenu", "FileQuit", "&Quit", "Cmd+Q", K::Quit},
            },
            Join(StandardEditMenu(),
                 {{"CalculatorsMenu", "CalculatorsGap", "Gap", "", K::Ordinary}})));
    return *bar;
}

MenuBarClass &MenuBar1()
{
    // This bar spells out its own edit menu instead of using StandardEditMenu, because it adds the
    // field commands after a further separator.
    static auto *bar = new MenuBarClass(
        QStringLiteral("MenuBar1"),
        {{"FileMenu", "&File"},
         {"EditMenu", "&Edit"},
         {"CalculatorsMenu", "Calculators"},
         {"UtilitiesMenu", "Utilities"}},
        {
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
            {"FileMenu", "FilePrintAllIncludedFields", "Print All Included Fields", "",
             K::Ordinary},
            {"FileMenu", "FilePrintPDDTable", "Print PDD Table...", "", K::Ordinary},
            {"FileMenu", "FilePrintTMRTable", "Print TMR Table...", "", K::Ordinary},
            {"FileMenu", "FilePrintTARTable", "Print TAR Table...", "", K::Ordinary},
            {"FileMenu", "FilePrintSARTable", "Print SAR Table...", "", K::Ordinary},
            {"FileMenu", "FilePrintXOAR", "Print XOAR...", "", K::Ordinary},
            {"FileMenu", "FilePrintYOAR", "Print YOAR...", "", K::Ordinary},
            {"FileMenu", "UntitledMenu1", "-", "", K::Separator},
            {"FileMenu", "FileAbout", "About Tarsel...", "", K::About},
            {"FileMenu", "FilePrefs", "Preferences...", "", K::Preferences},
            {"FileMenu", "FileQuit", "&Quit", "Cmd+Q", K::Quit},
            {"EditMenu", "EditUndo", "&Undo", "Cmd+Z", K::Ordinary},
            {"EditMenu", "UntitledMenu0", "-", "", K::Separator},
            {"EditMenu", "EditCut", "Cu&t", "Cmd+X", K::Ordinary},
            {"EditMenu", "EditCopy", "&Copy", "Cmd+C", K::Ordinary},
            {"EditMenu", "EditPaste", "&Paste", "Cmd+V", K::Ordinary},
            {"EditMenu", "EditClear", "&Delete", "", K::Ordinary},
            {"EditMenu", "UntitledItem", "-", "", K::Separator},
            {"EditMenu", "EditCopyfield", "Copy field", "", K::Ordinary},
            {"EditMenu", "EditPastefield", "Paste field", "", K::Ordinary},
            {"EditMenu", "EditOpposefield", "Oppose field", "", K::Ordinary},
            {"EditMenu", "EditClearfield", "Clear field", "", K::Ordinary},
            {"CalculatorsMenu", "CalculatorsGap", "Gap", "", K::Ordinary},
            {"UtilitiesMenu", "UtilitiesIsodose", "Isodose", "", K::Ordinary},
        });
    return *bar;
}

MenuBarClass &MenuBar2()
{
    // Here the all-fields item is named FilePrintAllIncluded, not FilePrintAllIncludedFields as in
    // MenuBar1, so a handler must be registered under this name for it to run from this bar.
    static auto *bar =
        new MenuBarClass(QStringLiteral("MenuBar2"), {{"FileMenu", "&File"}, {"EditMenu", "&Edit"}},
                         Join(
                             {
                                 {"FileMenu", "FilePageSetup", "Page Setup...", "", K::Ordinary},
                                 {"FileMenu", "FilePrint", "Print Field #1...", "", K::Ordinary},
                                 {"FileMenu", "FilePrintAllIncluded",
                                  "Print All Included Fields...", "", K::Ordinary},
                                 {"FileMenu", "FilePrefs", "Preferences...", "", K::Preferences},
                                 {"FileMenu", "FileAbout", "About Tarsel...", "", K::About},
                                 {"FileMenu", "FileQuit", "&Quit", "Cmd+Q", K::Quit},
                             },
                             StandardEditMenu()));
    return *bar;
}

void SetFilePrintCaptions(int32_t fieldIndex)
{
    // Widening to 64 bits before adding 1 keeps the largest int32 from overflowing. Example:
    // fieldIndex 0 gives "Print Field #1...".
    const QString caption = QStringLiteral("Print Field #") +
                            QString::number(int64_t(fieldIndex) + 1) + QStringLiteral("...");
    // Calling these builds the bars if they do not exist yet. MenuBar0 has no FilePrint item, so
    // it is left alone.
    for (MenuBarClass *bar : {&MenuBar1(), &MenuBar2()})
        if (QAction *item = bar->Item(QStringLiteral("FilePrint")))
            item->setText(caption);
}

void ApplyEditCommand(const QString &itemName)
{
    // The focus is read again when the command runs, not taken from the time the menu was enabled.
    QWidget *focus = FocusedTextControl();
    if (!focus)
        return;
    if (auto *line = qobject_cast<QLineEdit *>(focus)) {
        // Copy and Select All also work on a read-only control; Undo, Cut, Paste and Delete need
        // one that can be edited.
        const bool editable = !line->isReadOnly();
        if (itemName == "EditUndo" && editable)
            line->undo();
        else if (itemName == "EditCut" && editable)
            line->cut();
        else if (itemName == "EditCopy")
            line->copy();
        else if (itemName == "EditPaste" && editable)
            line->paste();
        else if (itemName == "EditClear" && editable)
            line->del();
        else if (itemName == "EditSelectAll")
            line->selectAll();
        // Returning here keeps a line edit from falling through to the text-edit cases below.
        return;
    }
    // QTextEdit and QPlainTextEdit share the same slots.
    auto apply = [&itemName](auto *edit) {
        const bool editable = !edit->isReadOnly();
        if (itemName == "EditUndo" && editable)
            edit->undo();
        else if (itemName == "EditCut" && editable)
            edit->cut();
        else if (itemName == "EditCopy")
            edit->copy();
        else if (itemName == "EditPaste" && editable)
            edit->paste();
        else if (itemName == "EditClear" && editable)
            edit->textCursor().removeSelectedText();
        else if (itemName == "EditSelectAll")
            edit->selectAll();
    };
    if (auto *text = qobject_cast<QTextEdit *>(focus))
        apply(text);
    else if (auto *plain = qobject_cast<QPlainTextEdit *>(focus))
        apply(plain);
}
