#pragma once

#include <QPlainTextEdit>
#include <QString>
#include <cstdint>
#include <functional>

// A text entry of several lines, with a vertical scroll bar only.
//
// Code changes the text only with SetText. Every other change of the text comes from the user
// (typing, pasting, dropping, cutting, undoing, an input method or the context menu) and sets
// the user-edit flag just before TextChange runs.
//
// Limits, each refusing a typed or pasted edit as a whole (text set by code is not limited):
// with line breaks off, Return and Enter go on to the window (its default button) and a paste
// holding a line break is refused; with a byte limit, no edit may make the text longer than
// that many bytes in UTF-8.
//
// Events: MouseDown (x, y; true takes over the click), KeyDown (the key; true rejects it),
// TextChange (any change of the text, by the user or by code), LostFocus.
class TextArea : public QPlainTextEdit
{
    Q_OBJECT
public:
    explicit TextArea(QWidget *parent = nullptr);

    QString Text() const { return toPlainText(); }
    void SetText(const QString &text);

    void SetLineBreaksAllowed(bool allowed) { m_lineBreaks = allowed; }
    bool LineBreaksAllowed() const { return m_lineBreaks; }
    // 0 for no limit.
    void SetMaxBytes(int bytes) { m_maxBytes = qMax(0, bytes); }
    int MaxBytes() const { return m_maxBytes; }

    bool *userEditFlag = nullptr;
    std::function<bool(int32_t, int32_t)> MouseDown;
    std::function<bool(const QString &)> KeyDown;
    std::function<void()> TextChange;
    std::function<void()> LostFocus;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    bool canInsertFromMimeData(const QMimeData *source) const override;
    void insertFromMimeData(const QMimeData *source) override;

private:
    // True when replacing the selection with `inserted` keeps the text within the limits.
    bool Fits(const QString &inserted) const;

    bool m_lineBreaks = true;
    int m_maxBytes = 0;
    bool m_byCode = false;
};
