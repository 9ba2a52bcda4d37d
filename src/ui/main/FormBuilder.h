#pragma once

#include "ui/kit/TextField.h"

#include <QColor>
#include <QHash>
#include <QRect>
#include <QString>
#include <QStringList>
#include <functional>
#include <stdexcept>
#include <vector>

class QObject;
class QWidget;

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
    Timer
};

// One row of a form's table of controls.
struct ControlSpec
{
    QString name;
    ControlKind kind;
    QString parent; // empty for the window itself
    int page = 0;   // 0 on no page of a tab panel, else the page number counted from 1
    QRect rect;     // window coordinates of the content area, pixels
    int tabOrder = 0;
    int textSize = -1; // pixels; 0 the toolkit's default size; -1 a kind without text
    bool bold = false;
    QString text;      // caption or text
    QStringList items; // menu items, tab pages, or list headings
    int selected = -1; // item selected at creation, -1 none
    QString help;      // tooltip; empty for none
    bool visible = true;
    QColor background; // entry background; invalid for the kind's own
    Qt::Alignment alignment = Qt::AlignLeft;
    TextField::KeyFilter keyFilter = TextField::KeyFilter::None;
    bool *userEditFlag = nullptr;
    // Binds the control's events to the window's handlers, in the row's order.
    std::function<void(QObject *)> bind;
};

class FormError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// Builds the controls of one form from its rows into the form's content widget, converting
// window coordinates to the parent's own coordinates, and registers each under its name.
// A parent must be built before its children; an unknown or duplicate name throws FormError
// and leaves the controls built so far in place.
class FormBuilder
{
public:
    FormBuilder(QWidget *content, QHash<QString, QObject *> &registry);

    QObject *Build(const ControlSpec &row);
    // Orders the keyboard focus: within each parent by increasing tab order (creation order
    // among equals), a container's children at the container's place.
    void ApplyTabOrder();

private:
    struct Placed
    {
        QString name;
        QString parent;
        int tabOrder;
        int sequence;
        QWidget *widget;
    };
    QWidget *ContainerFor(const ControlSpec &row, QPoint &origin) const;
    void Visit(const QString &parent, std::vector<QWidget *> &chain) const;

    QWidget *m_content;
    QHash<QString, QObject *> &m_registry;
    QHash<QString, QPoint> m_origins; // window-coordinate origin of every container
    std::vector<Placed> m_placed;
};
