/*
 * Reports every text change to TextChange and marks the user-edit flag unless the change came
 * through SetText. Typed keys, input-method commits and pastes or drops pass Fits before the base
 * edit sees them, which refuses line breaks when they are off and edits past the UTF-8 byte limit.
 */
#include "ui/kit/TextArea.h"

#include "ui/kit/UserEdit.h"

#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QTextCursor>

namespace {

bool HasLineBreak(const QString &text)
{
    return text.contains(QLatin1Char('\n')) || text.contains(QLatin1Char('\r')) ||
           text.contains(QChar::ParagraphSeparator) || text.contains(QChar::LineSeparator);
}

QString KeyString(const QKeyEvent *event)
{
    if (!event->text().isEmpty())
        return event->text();
    // A key without text, such as an arrow, is reported as one character from the low 16 bits of
    // its key code.
    return QString(QChar(event->key() & 0xffff));
}

} // namespace

TextArea::TextArea(QWidget *parent) : QPlainTextEdit(parent)
{
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setTabChangesFocus(true);
    setAttribute(Qt::WA_MacShowFocusRect, true);
    connect(this, &QPlainTextEdit::textChanged, this, [this] {
        if (!m_byCode)
            MarkUserEdit(userEditFlag);
        if (TextChange)
            TextChange();
    });
}

void TextArea::SetText(const QString &text)
{
    // An unchanged text is left alone, so it raises no TextChange and keeps the undo history.
    if (text == toPlainText())
        return;
    UserGestureScope byCode(m_byCode);
    setPlainText(text);
}

bool TextArea::Fits(const QString &inserted) const
{
    if (!m_lineBreaks && HasLineBreak(inserted))
        return false;
    if (m_maxBytes <= 0)
        return true;
    const QTextCursor cursor = textCursor();
    QString after = toPlainText();
    // The text as it would be after the edit: the selection, or the empty range at the cursor,
    // replaced by inserted; e.g. 10 ASCII bytes with 3 selected and "ab" typed gives 9.
    after.replace(cursor.selectionStart(), cursor.selectionEnd() - cursor.selectionStart(),
                  inserted);
    return after.toUtf8().size() <= m_maxBytes;
}

void TextArea::keyPressEvent(QKeyEvent *event)
{
    const int key = event->key();
    // Ignored, not accepted, so the key travels on to the window and its default button.
    if (!m_lineBreaks && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
        event->ignore();
        return;
    }
    const bool shortcut = event->modifiers() & (Qt::ControlModifier | Qt::MetaModifier);
    if (!shortcut && key != Qt::Key_Escape) {
        if (KeyDown && KeyDown(KeyString(event))) {
            event->accept();
            return;
        }
        const QString typed = event->text();
        // Only printable typed text is checked; backspace, delete and arrows pass unchecked.
        if (!typed.isEmpty() && typed.at(0).isPrint() && !Fits(typed)) {
            event->accept();
            return;
        }
    }
    QPlainTextEdit::keyPressEvent(event);
}

void TextArea::inputMethodEvent(QInputMethodEvent *event)
{
    if (!event->commitString().isEmpty() && !Fits(event->commitString())) {
        event->accept();
        return;
    }
    QPlainTextEdit::inputMethodEvent(event);
}

void TextArea::mousePressEvent(QMouseEvent *event)
{
    const QPoint p = event->position().toPoint();
    if (MouseDown && MouseDown(p.x(), p.y()))
        return;
    QPlainTextEdit::mousePressEvent(event);
}

void TextArea::focusOutEvent(QFocusEvent *event)
{
    QPlainTextEdit::focusOutEvent(event);
    if (LostFocus)
        LostFocus();
}

bool TextArea::canInsertFromMimeData(const QMimeData *source) const
{
    return source && source->hasText() && QPlainTextEdit::canInsertFromMimeData(source);
}

void TextArea::insertFromMimeData(const QMimeData *source)
{
    if (!source || !source->hasText() || !Fits(source->text()))
        return;
    QPlainTextEdit::insertFromMimeData(source);
}
