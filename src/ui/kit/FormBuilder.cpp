/*
 * Turns parsed form rows into live controls: each row gets a widget of its kind under the right
 * container, is placed relative to that container and is registered by name in the shared
 * registry. BuildForm checks the bindings against the form, builds every row in file order through
 * Build, wires the handlers, then lets ApplyTabOrder chain the focus. Build needs each container
 * built before its children, since ContainerFor finds the parent in the registry and in m_origins,
 * the window-coordinate corners Build records for containers. Timer rows yield a plain object with
 * no place, font or focus.
 */
#include "ui/kit/FormBuilder.h"

#include "ui/kit/BevelButton.h"
#include "ui/kit/Canvas.h"
#include "ui/kit/CheckBox.h"
#include "ui/kit/GroupBox.h"
#include "ui/kit/ImageWell.h"
#include "ui/kit/Label.h"
#include "ui/kit/ListBox.h"
#include "ui/kit/PagePanel.h"
#include "ui/kit/PopupArrow.h"
#include "ui/kit/PopupMenu.h"
#include "ui/kit/ProgressWheel.h"
#include "ui/kit/PushButton.h"
#include "ui/kit/RadioButton.h"
#include "ui/kit/Slider.h"
#include "ui/kit/TabPanel.h"
#include "ui/kit/TextArea.h"
#include "ui/kit/TreeList.h"
#include "ui/kit/UpDownArrows.h"

#include <QApplication>
#include <QHeaderView>
#include <QSet>
#include <QTimer>
#include <algorithm>

namespace {

// Maps a control kind to a new widget parented to the container; MaskedField reuses TextField, and
// Timer yields null because Build handles timers before reaching here.
QWidget *CreateWidget(ControlKind kind, QWidget *parent)
{
    switch (kind) {
    case ControlKind::GroupBox:
        return new GroupBox(parent);
    case ControlKind::TabPanel:
        return new TabPanel(parent);
    case ControlKind::PopupMenu:
        return new PopupMenu(parent);
    case ControlKind::Label:
        return new Label(parent);
    case ControlKind::TextField:
        return new TextField(parent);
    case ControlKind::CheckBox:
        return new CheckBox(parent);
    case ControlKind::RadioButton:
        return new RadioButton(parent);
    case ControlKind::PushButton:
        return new PushButton(parent);
    case ControlKind::BevelButton:
        return new BevelButton(parent);
    case ControlKind::Canvas:
        return new Canvas(parent);
    case ControlKind::UpDownArrows:
        return new UpDownArrows(parent);
    case ControlKind::PopupArrow:
        return new PopupArrow(parent);
    case ControlKind::ListBox:
        return new ListBox(parent);
    case ControlKind::ProgressWheel:
        return new ProgressWheel(parent);
    case ControlKind::PagePanel:
        return new PagePanel(parent);
    case ControlKind::TextArea:
        return new TextArea(parent);
    case ControlKind::ImageWell:
        return new ImageWell(parent);
    case ControlKind::MaskedField:
        return new TextField(parent);
    case ControlKind::Slider:
        return new Slider(parent);
    case ControlKind::TreeList:
        return new TreeList(parent);
    case ControlKind::Timer:
        break;
    }
    return nullptr;
}

// Fonts are set by pixel size equal to the size the form gives in points, so the layout does
// not change with the screen's resolution.
void ApplyFont(QWidget *widget, const ControlSpec &row)
{
    // A size of -1 (a "-" cell) keeps the inherited font untouched, bold and all; 0 ("def") takes
    // the application font's size; anything above 0 is the pixel size.
    if (row.textSize < 0)
        return;
    QFont font = widget->font();
    if (row.textSize > 0) {
        font.setPixelSize(row.textSize);
    } else {
        const QFont standard = QApplication::font();
        // The application font may carry either a pixel or a point size; whichever it has is
        // copied, since pixelSize answers -1 when the size was given in points.
        if (standard.pixelSize() > 0)
            font.setPixelSize(standard.pixelSize());
        else
            font.setPointSizeF(standard.pointSizeF());
    }
    // Set explicitly so a child never inherits the bold caption of its group box.
    font.setBold(row.bold);
    font.setItalic(false);
    font.setUnderline(false);
    widget->setFont(font);
}

void ApplyEntryColours(QWidget *widget, const QColor &background)
{
    QPalette pal = widget->palette();
    // An invalid colour (no background cell) keeps the palette's own Base; the text colour is
    // forced to black either way.
    if (background.isValid())
        pal.setColor(QPalette::Base, background);
    pal.setColor(QPalette::Text, Qt::black);
    widget->setPalette(pal);
}

void ApplyKindSettings(QWidget *widget, const ControlSpec &row)
{
    switch (row.kind) {
    case ControlKind::GroupBox:
        static_cast<GroupBox *>(widget)->setTitle(row.text);
        break;
    case ControlKind::TabPanel: {
        auto *panel = static_cast<TabPanel *>(widget);
        panel->SetPages(row.items);
        panel->SetValue(row.selected);
        panel->userEditFlag = row.userEditFlag;
        break;
    }
    case ControlKind::PopupMenu: {
        auto *menu = static_cast<PopupMenu *>(widget);
        menu->addItems(row.items);
        // With items, a selected value of -1 still shows the first row (std::max clamps it to 0);
        // with no items the menu shows nothing, at index -1.
        menu->setCurrentIndex(row.items.isEmpty() ? -1 : std::max(0, row.selected));
        menu->userEditFlag = row.userEditFlag;
        break;
    }
    case ControlKind::Label:
        static_cast<Label *>(widget)->setText(row.text);
        static_cast<Label *>(widget)->setAlignment(row.alignment | Qt::AlignVCenter);
        break;
    case ControlKind::TextField:
    case ControlKind::MaskedField: {
        auto *field = static_cast<TextField *>(widget);
        field->setText(row.text);
        field->setAlignment(row.alignment | Qt::AlignVCenter);
        field->SetKeyFilter(row.keyFilter);
        ApplyEntryColours(field, row.background);
        field->userEditFlag = row.userEditFlag;
        // A masked field goes through the same steps as a text field and then echoes its
        // characters hidden.
        if (row.kind == ControlKind::MaskedField)
            field->setEchoMode(QLineEdit::Password);
        break;
    }
    case ControlKind::TextArea: {
        auto *area = static_cast<TextArea *>(widget);
        area->SetText(row.text);
        ApplyEntryColours(area, row.background);
        area->userEditFlag = row.userEditFlag;
        break;
    }
    case ControlKind::PagePanel: {
        auto *panel = static_cast<PagePanel *>(widget);
        panel->SetPageCount(int(row.items.size()));
        panel->SetValue(row.selected);
        break;
    }
    case ControlKind::CheckBox:
        static_cast<CheckBox *>(widget)->setText(row.text);
        static_cast<CheckBox *>(widget)->setChecked(false);
        static_cast<CheckBox *>(widget)->userEditFlag = row.userEditFlag;
        break;
    case ControlKind::RadioButton:
        static_cast<RadioButton *>(widget)->setText(row.text);
        static_cast<RadioButton *>(widget)->setChecked(false);
        static_cast<RadioButton *>(widget)->userEditFlag = row.userEditFlag;
        break;
    case ControlKind::PushButton:
        static_cast<PushButton *>(widget)->setText(row.text);
        break;
    case ControlKind::BevelButton:
        static_cast<BevelButton *>(widget)->setText(row.text);
        static_cast<BevelButton *>(widget)->userEditFlag = row.userEditFlag;
        break;
    case ControlKind::PopupArrow:
        static_cast<PopupArrow *>(widget)->userEditFlag = row.userEditFlag;
        break;
    case ControlKind::ListBox: {
        auto *list = static_cast<ListBox *>(widget);
        // Headings make the columns and show as the heading row; without headings the list
        // has one column and no heading row.
        list->SetInitialValue(row.items.join(QLatin1Char('\t')));
        list->horizontalHeader()->setVisible(!row.items.isEmpty());
        // Splitting an empty string would give one empty line, so an empty text adds no rows
        // rather than one blank row.
        if (!row.text.isEmpty())
            for (const QString &line : row.text.split(QLatin1Char('\n')))
                list->AddRow(line);
        list->userEditFlag = row.userEditFlag;
        break;
    }
    case ControlKind::Slider: {
        auto *slider = static_cast<Slider *>(widget);
        // The shape decides the orientation: a 20 x 120 rectangle gives a vertical slider, a
        // square one a horizontal slider.
        slider->setOrientation(row.rect.height() > row.rect.width() ? Qt::Vertical
                                                                    : Qt::Horizontal);
        // Items, when given: minimum, maximum and page step; the text the value.
        if (row.items.size() >= 2) {
            // A missing third item reads as 0 through value(), so the page step falls back to 1;
            // with fewer than two items the slider keeps its own range and value.
            slider->setRange(row.items.value(0).toInt(), row.items.value(1).toInt());
            slider->setPageStep(std::max(1, row.items.value(2).toInt()));
            slider->SetValueQuietly(row.text.toInt());
        }
        break;
    }
    case ControlKind::TreeList: {
        auto *tree = static_cast<TreeList *>(widget);
        // Headings make the columns and show as the heading row; the text's lines are the
        // first rows, plain rows at the top level.
        tree->SetInitialValue(row.items.join(QLatin1Char('\t')));
        tree->setHeaderHidden(row.items.isEmpty());
        if (!row.text.isEmpty())
            for (const QString &line : row.text.split(QLatin1Char('\n')))
                tree->AddRow(nullptr, {line}, false);
        break;
    }
    case ControlKind::ImageWell:
    case ControlKind::Canvas:
    case ControlKind::UpDownArrows:
    case ControlKind::ProgressWheel:
    case ControlKind::Timer:
        break;
    }
}

// Only these kinds get an entry in m_origins, so only they can be parents and only their children
// are reached by Visit's recursion.
bool IsContainer(ControlKind kind)
{
    return kind == ControlKind::GroupBox || kind == ControlKind::TabPanel ||
           kind == ControlKind::PagePanel;
}

} // namespace

FormBuilder::FormBuilder(QWidget *content, QHash<QString, QObject *> &registry, TimerFactory timers)
    : m_content(content), m_registry(registry), m_timers(std::move(timers))
{
    m_origins.insert(QString(), QPoint(0, 0));
}

QWidget *FormBuilder::ContainerFor(const ControlSpec &row, QPoint &origin) const
{
    if (row.parent.isEmpty()) {
        origin = QPoint(0, 0);
        return m_content;
    }
    QObject *parent = m_registry.value(row.parent);
    // Only containers are entered in m_origins, so a parent that exists but is not a container is
    // refused here too, as is one whose row comes further down the form.
    if (!parent || !m_origins.contains(row.parent))
        throw FormError("control " + row.name.toStdString() + ": parent " +
                        row.parent.toStdString() + " is not built");
    origin = m_origins.value(row.parent);
    QWidget *page = nullptr;
    // Pages are numbered from 1 in the form, so page 2 is Page(1); any other container is used
    // directly and the page number is not consulted.
    if (auto *tabs = qobject_cast<TabPanel *>(parent))
        page = tabs->Page(row.page - 1);
    else if (auto *panel = qobject_cast<PagePanel *>(parent))
        page = panel->Page(row.page - 1);
    else
        return static_cast<QWidget *>(parent);
    if (!page)
        throw FormError("control " + row.name.toStdString() + ": no page " +
                        std::to_string(row.page));
    return page;
}

QObject *FormBuilder::Build(const ControlSpec &row)
{
    // Names must be unique across everything in the registry, which is shared by reference and may
    // hold controls registered before this call.
    if (m_registry.contains(row.name))
        throw FormError("duplicate control name " + row.name.toStdString());
    if (row.kind == ControlKind::Timer) {
        // With no factory the timer is a QTimer owned by the content widget; otherwise the factory
        // receives the window as owner.
        QObject *timer = m_timers ? m_timers(m_content->window()) : new QTimer(m_content);
        timer->setObjectName(row.name);
        m_registry.insert(row.name, timer);
        if (row.bind)
            row.bind(timer);
        return timer;
    }
    QPoint origin;
    QWidget *container = ContainerFor(row, origin);
    QWidget *widget = CreateWidget(row.kind, container);
    widget->setObjectName(row.name);
    m_registry.insert(row.name, widget);

    ApplyFont(widget, row);
    // The row's rectangle is in window coordinates; subtracting the container's origin makes it
    // the parent's own, so a child at (25, 50) inside a group box at (20, 30) lands at (5, 20).
    widget->setGeometry(QRect(row.rect.topLeft() - origin, row.rect.size()));
    widget->setToolTip(row.help);
    ApplyKindSettings(widget, row);
    // Only a hidden row is touched; a visible one keeps a child widget's default and shows with
    // its parent.
    if (!row.visible)
        widget->setVisible(false);
    // The recorded origin is the container's corner in window coordinates, so nested containers
    // need no sum of offsets.
    if (IsContainer(row.kind))
        m_origins.insert(row.name, row.rect.topLeft());
    m_placed.push_back({row.name, row.parent, row.tabOrder, int(m_placed.size()), widget});

    if (row.bind)
        row.bind(widget);
    return widget;
}

QStringList FormBuilder::BuildForm(const FormFile &form, const std::vector<FormBinding> &bindings)
{
    // Every binding is checked against the form before any control is built, so a missing control,
    // an unlisted event or a duplicate binding leaves the content untouched.
    QSet<QString> bound;
    for (const FormBinding &binding : bindings) {
        const ControlSpec *row = form.Find(binding.control);
        if (!row)
            throw FormError((form.name + QStringLiteral(": a handler is bound to ") +
                             binding.control + QStringLiteral(", which the form lacks"))
                                .toStdString());
        // A binding is keyed as Control.Event, the same text used for the duplicate check and for
        // the unbound list.
        const QString key = binding.control + QLatin1Char('.') + binding.event;
        if (!row->events.contains(binding.event))
            throw FormError((form.name + QStringLiteral(":%1: ").arg(row->line) + key +
                             QStringLiteral(" is bound but the form lists no such event"))
                                .toStdString());
        if (bound.contains(key))
            throw FormError(
                (form.name + QStringLiteral(": ") + key + QStringLiteral(" is bound twice"))
                    .toStdString());
        bound.insert(key);
    }
    for (const ControlSpec &row : form.rows)
        Build(row);
    for (const FormBinding &binding : bindings) {
        // Binding runs after every control exists; a kind mismatch throws here with all the form's
        // controls already built.
        if (!binding.bind(m_registry.value(binding.control)))
            throw FormError((form.name + QStringLiteral(": the handler of ") + binding.control +
                             QLatin1Char('.') + binding.event +
                             QStringLiteral(" takes another kind of control"))
                                .toStdString());
    }
    ApplyTabOrder();

    // Lists each event the form names that no binding covers, in row order and then event order,
    // for the caller to report.
    QStringList unbound;
    for (const ControlSpec &row : form.rows)
        for (const QString &event : row.events)
            if (!bound.contains(row.name + QLatin1Char('.') + event))
                unbound << row.name + QLatin1Char('.') + event;
    return unbound;
}

void FormBuilder::Visit(const QString &parent, std::vector<QWidget *> &chain) const
{
    // Gathers the direct children of the named parent (the empty name is the window) and orders
    // them by tab order; stable_sort keeps creation order among equal values.
    std::vector<const Placed *> children;
    for (const Placed &placed : m_placed)
        if (placed.parent == parent)
            children.push_back(&placed);
    std::stable_sort(children.begin(), children.end(),
                     [](const Placed *a, const Placed *b) { return a->tabOrder < b->tabOrder; });
    for (const Placed *child : children) {
        // A tab panel's tab strip takes the panel's place in the chain, ahead of the controls on
        // its pages.
        if (auto *panel = qobject_cast<TabPanel *>(child->widget))
            chain.push_back(panel->Tabs());
        // A container is entered in place of itself, so its children sit at its position; children
        // on every page of a panel are ordered together.
        if (m_origins.contains(child->name)) {
            Visit(child->name, chain);
        } else if (child->widget->focusPolicy() & Qt::TabFocus) {
            chain.push_back(child->widget);
        }
    }
}

void FormBuilder::ApplyTabOrder()
{
    std::vector<QWidget *> chain;
    Visit(QString(), chain);
    // Links each control to the next; a chain of zero or one control links nothing.
    for (size_t i = 1; i < chain.size(); ++i)
        QWidget::setTabOrder(chain[i - 1], chain[i]);
}
