#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

class QAction;
class QEvent;
class QMainWindow;
class QMenuBar;

// The kinds of menu item. The about, preferences and quit items go to the application menu on a
// platform that has one, and stay in the File menu elsewhere.
enum class MenuItemKind { Ordinary, Separator, About, Preferences, Quit };

struct MenuSpec
{
    QString name;    // "FileMenu"
    QString caption; // "&File"
};

struct MenuItemSpec
{
    QString menu;     // name of the menu that holds the item
    QString name;     // the command's name, by which handlers find it
    QString caption;  // "-" for a separator
    QString shortcut; // "Cmd+Q" ("Cmd" is Control outside macOS); empty for none
    MenuItemKind kind = MenuItemKind::Ordinary;
};

// One menu bar: its menus and items with their names, captions and shortcuts. Each item is one
// QAction shared by every window that installs the bar, so a caption or enabled state set on an
// item shows in all of them. A chosen item goes through the CommandRouter by its name; the
// standard edit items act on the focused text control instead.
class MenuBarClass : public QObject
{
    Q_OBJECT
public:
    MenuBarClass(const QString &name, std::vector<MenuSpec> menus, std::vector<MenuItemSpec> items);

    const QString &Name() const { return m_name; }
    const std::vector<MenuSpec> &Menus() const { return m_menus; }
    const std::vector<MenuItemSpec> &Items() const { return m_items; }

    // The item (or menu) of that name; null when the bar has none.
    QAction *Item(const QString &name) const { return m_actions.value(name); }
    // Names of the items of one menu, in order.
    QStringList ItemNames(const QString &menuName) const;

    // Gives `window` a menu bar holding this bar's menus and shared items (once per window) and
    // returns it.
    QMenuBar *InstallOn(QMainWindow *window);

    // The edit commands the platform applies to the focused text control.
    static bool IsStandardEditItem(const QString &name);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void UpdateEnabling(QWidget *window);

    // The window the items were last enabled for: when a window modal to the whole program
    // that blocked it closes, its items (and so their shortcuts) are enabled for it again,
    // without waiting for a menu to be opened.
    QPointer<QWidget> m_enabledFor;
    QString m_name;
    std::vector<MenuSpec> m_menus;
    std::vector<MenuItemSpec> m_items;
    QHash<QString, QAction *> m_actions;
};

// The three shared bars, built on first use: MenuBar0 for the depth-dose and help windows,
// MenuBar1 for the main window, MenuBar2 for the print preview.
MenuBarClass &MenuBar0();
MenuBarClass &MenuBar1();
MenuBarClass &MenuBar2();

// Sets the caption of the FilePrint item of the main window's and the preview's bars to
// "Print Field #" + (fieldIndex + 1) + "..." (fieldIndex zero-based).
void SetFilePrintCaptions(int32_t fieldIndex);

// Applies a standard edit command (EditUndo, EditCut, EditCopy, EditPaste, EditClear,
// EditSelectAll) to the focused text control; nothing when no text control has the focus or
// the control is read-only for a changing command.
void ApplyEditCommand(const QString &itemName);
