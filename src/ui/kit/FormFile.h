#pragma once

#include "platform/FileLimits.h"
#include "ui/kit/TextField.h"

#include <QColor>
#include <QHash>
#include <QRect>
#include <QString>
#include <QStringList>
#include <functional>
#include <stdexcept>
#include <vector>

// The kinds of control a form can hold.
enum class ControlKind {
    GroupBox,
    TabPanel,
    PopupMenu,
    Label,
    TextField,
    CheckBox,
    RadioButton,
    PushButton,
    BevelButton,
    Canvas,
    UpDownArrows,
    PopupArrow,
    ListBox,
    ProgressWheel,
    Timer,
    PagePanel,   // stacked pages without tabs; its items name the pages
    TextArea,    // text of several lines
    ImageWell,   // a picture well
    MaskedField, // a text field that hides its characters
    Slider,      // vertical when taller than wide; items (optional): minimum, maximum, page
                 // step, with the text the value
    TreeList     // rows in a hierarchy of folders; items its headings
};

// One control of a form: one line of its form file.
struct ControlSpec
{
    QString name;
    ControlKind kind = ControlKind::Label;
    QString parent; // empty for the window itself
    // The tab page the control lies on, counted from 1, through its parents; 0 on none.
    int page = 0;
    QRect rect; // window coordinates of the content area, pixels
    int tabOrder = 0;
    int textSize = -1; // pixels; 0 the toolkit's default size; -1 a kind without text
    bool bold = false;
    QString text;      // caption or text; a list's first rows, one per line
    QStringList items; // menu items, tab or panel pages, or list headings (none: no heading row)
    int selected = -1; // item selected at creation, -1 none
    QString help;      // tooltip; empty for none
    bool visible = true;
    QColor background; // entry background; invalid for the kind's own
    Qt::Alignment alignment = Qt::AlignLeft;
    TextField::KeyFilter keyFilter = TextField::KeyFilter::None;
    QString flagName; // the user-edit flag the control sets; empty for none
    bool *userEditFlag = nullptr;
    QStringList events; // the events the window handles, each bound by name
    int line = 0;       // line of the form file, for messages
    // For a row a window builds in code: binds the control's events once it is built.
    std::function<void(QObject *)> bind;
};

// A form file that cannot be read, or a binding that does not fit it. The text names the file,
// the line when there is one, and the reason.
class FormError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// A window's controls as its form file gives them, in creation order.
struct FormFile
{
    QString name; // the file's name, for messages
    std::vector<ControlSpec> rows;

    const ControlSpec *Find(const QString &control) const;
};

// Reads a form: a tab-separated table with a header row and one control per line. Columns:
// name, kind, parent ("window" for none), page, left, top, width, height (window pixels), tab,
// size (pixels, "def" the toolkit's default, "-" a kind without text), bold (0/1), text,
// items ("|" between items), selected, help, visible (0/1), background ("#rrggbb" or empty),
// align (left, center, right), filter (empty, unsigned, signed), flag (a name of `flags` or
// empty), events (comma-separated). In texts "\t", "\n", "\|" and "\\" stand for themselves.
// Empty lines and lines starting with "#" are skipped.
//
// Refuses, with FormError naming the file and line: a wrong number of columns, an unknown kind,
// parent, flag, alignment or filter, a parent that is not a group box or tab panel built above,
// a page that its parent lacks, a duplicate name, a bad number or colour. A group box, tab
// panel or page panel can be a parent; a child of a tab or page panel names its page.
FormFile ParseForm(const QString &name, const QString &text, const QHash<QString, bool *> &flags);

// What a form file can hold: one line per control, and the largest window has some 200
// controls on lines of at most 600 bytes (26 KiB); 4 000 lines are nearly twenty times its
// lines, and 1 MiB forty times its size.
inline constexpr FileLimits kFormFileLimits{"a form file", qint64(1) << 20, 4000};

// Reads a form file (a path or a Qt resource such as ":/forms/VekWndw.form"). A file beyond
// kFormFileLimits, or no regular file (a named pipe, a device), is refused unread with FormError
// naming it.
FormFile ReadForm(const QString &path, const QHash<QString, bool *> &flags);
