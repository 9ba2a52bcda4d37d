#include "ui/kit/TextField.h"

#include "document/Showing.h"
#include "platform/MessageGateway.h"
#include "present/KeyFilters.h"
#include "ui/kit/UserEdit.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QSignalBlocker>
#include <QValidator>
#include <optional>
#include <utility>

namespace {

NumericFieldKind KindOf(TextField::KeyFilter filter)
{
    return filter == TextField::KeyFilter::Signed ? NumericFieldKind::Signed
                                                  : NumericFieldKind::Positive;
}

// A pasted or dropped character passes when the numeric key rule lets it be typed; the control
// codes of the arrows, backspace and tab are keys, not text.
bool CharPasses(QChar c, TextField::KeyFilter filter)
{
    if (filter == TextField::KeyFilter::None)
        return true;
    return c.unicode() >= 32 && NumericKeyPasses(KindOf(filter), QString(c));
}

// Refuses any user-entered text (typed or pasted) that holds a character the key filter
// forbids or that is longer than the byte limit; text set by code is not validated.
class FilterValidator : public QValidator
{
public:
    FilterValidator(TextField::KeyFilter filter, int maxBytes, QObject *parent)
        : QValidator(parent), m_filter(filter), m_maxBytes(maxBytes)
    {
    }
    State validate(QString &input, int &) const override
    {
        for (QChar c : input)
            if (!CharPasses(c, m_filter))
                return Invalid;
        if (m_maxBytes > 0 && input.toUtf8().size() > m_maxBytes)
            return Invalid;
        return Acceptable;
    }

private:
    TextField::KeyFilter m_filter;
    int m_maxBytes;
};

bool IsCommandKey(int key)
{
    return key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape;
}

QString KeyString(const QKeyEvent *event)
{
    if (!event->text().isEmpty())
        return event->text();
    return QString(QChar(event->key() & 0xffff));
}

} // namespace

TextField::TextField(QWidget *parent) : QLineEdit(parent)
{
    setFrame(true);
    setAttribute(Qt::WA_MacShowFocusRect, true);
    // textEdited comes only from the user (typing, pasting, undo) and arrives before
    // textChanged, so the flag is set before the change handler runs.
    connect(this, &QLineEdit::textEdited, this, [this] {
        MarkUserEdit(userEditFlag);
        m_typed = true;
    });
    connect(this, &QLineEdit::textChanged, this, [this] {
        const bool typed = std::exchange(m_typed, false);
        if (!TextChange)
            return;
        // What the user typed here is this box's own writing of the value it shows: the doors
        // keep the showing, so its undo history holds. A change made by code is another writer.
        std::optional<OwnTyping> own;
        if (typed)
            own.emplace();
        TextChange();
    });
}

void TextField::SetKeyFilter(KeyFilter filter)
{
    m_filter = filter;
    InstallValidator();
}

void TextField::SetMaxBytes(int bytes)
{
    m_maxBytes = qMax(0, bytes);
    InstallValidator();
}

void TextField::InstallValidator()
{
    delete validator();
    const bool needed = m_filter != KeyFilter::None || m_maxBytes > 0;
    setValidator(needed ? new FilterValidator(m_filter, m_maxBytes, this) : nullptr);
}

bool TextField::KeyPasses(int key, const QString &text) const
{
    if (m_filter == KeyFilter::None)
        return true;
    return NumericKeyPasses(KindOf(m_filter), KeyTextForFilter(key, text));
}

void TextField::ShowOwner(const std::shared_ptr<const void> &owner)
{
    // An owner that was freed locks to null, never to the one shown now.
    const bool same = owner ? m_owner.lock() == owner : !m_hasOwner;
    m_owner = owner;
    m_hasOwner = owner != nullptr;
    if (same)
        return;
    // Setting the text anew is the one way a line edit forgets its undo history. The signals
    // are blocked, as in every fill: the text is the same and nothing is written back.
    const QSignalBlocker blocker(this);
    const int cursor = cursorPosition();
    setText(text());
    setCursorPosition(cursor);
}

void TextField::keyPressEvent(QKeyEvent *event)
{
    // Shortcuts (copy, paste, select all, undo) are commands, not typed keys; the validator
    // still refuses a paste the filter forbids.
    const bool shortcut = event->modifiers() & (Qt::ControlModifier | Qt::MetaModifier);
    if (!shortcut && !IsCommandKey(event->key())) {
        if (!KeyPasses(event->key(), event->text())) {
            if (m_filter == KeyFilter::Signed)
                Beep();
            event->accept();
            return;
        }
        if (KeyDown && KeyDown(KeyString(event))) {
            event->accept();
            return;
        }
    }
    QLineEdit::keyPressEvent(event);
}

void TextField::mousePressEvent(QMouseEvent *event)
{
    const QPoint p = event->position().toPoint();
    if (MouseDown && MouseDown(p.x(), p.y()))
        return;
    QLineEdit::mousePressEvent(event);
}

void TextField::focusInEvent(QFocusEvent *event)
{
    QLineEdit::focusInEvent(event);
    if (GotFocus)
        GotFocus();
}

void TextField::focusOutEvent(QFocusEvent *event)
{
    QLineEdit::focusOutEvent(event);
    if (LostFocus)
        LostFocus();
}
