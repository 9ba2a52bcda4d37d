#pragma once

#include <QLineEdit>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>

// A one-line text entry of the form.
//
// Key filters: an unsigned numeric field lets pass digits, the point, backspace, tab and the
// arrow keys and drops every other key silently; a signed field lets the minus sign pass too
// and beeps on a rejected key. Pasted text is refused as a whole when it holds a character the
// filter would not let pass, so a numeric field never receives text its key filter forbids.
// Return, Enter and Escape are commands, not typed keys: they pass every filter and go on to
// the window (its default and cancel buttons).
//
// A byte limit, when set, refuses any typed or pasted edit after which the text would take more
// than that many bytes in UTF-8; text set by code is not limited.
//
// Events: MouseDown (x, y; true takes over the click), KeyDown (the key; true rejects it),
// TextChange (any change of the text, by the user or by code), GotFocus, LostFocus. The
// user-edit flag is set by typing or pasting just before TextChange runs, and a TextChange that
// the user's typing, pasting or undo caused runs as the box's own typing (OwnTyping).
class TextField : public QLineEdit
{
    Q_OBJECT
public:
    enum class KeyFilter { None, Unsigned, Signed };

    explicit TextField(QWidget *parent = nullptr);

    void SetKeyFilter(KeyFilter filter);
    KeyFilter GetKeyFilter() const { return m_filter; }
    // 0 for no limit.
    void SetMaxBytes(int bytes);
    int MaxBytes() const { return m_maxBytes; }
    // True when the filter lets this typed key pass (`text` is what the key types).
    bool KeyPasses(int key, const QString &text) const;

    // Tells the box which thing it shows: a field, a dose point, a patient's opening (null for
    // none). What was typed for one thing is no undo of another, so when the box shows another
    // thing than before its undo history goes, also when its text stays the same (a fill leaves
    // an unchanged text alone, which would keep that history). The thing is held weakly: one
    // that was freed never counts as the same as another made at its address.
    void ShowOwner(const std::shared_ptr<const void> &owner);

    bool *userEditFlag = nullptr;
    std::function<bool(int32_t, int32_t)> MouseDown;
    std::function<bool(const QString &)> KeyDown;
    std::function<void()> TextChange;
    std::function<void()> GotFocus;
    std::function<void()> LostFocus;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    void InstallValidator();

    KeyFilter m_filter = KeyFilter::None;
    int m_maxBytes = 0;
    std::weak_ptr<const void> m_owner;
    bool m_hasOwner = false; // whether the last thing shown was one (not none)
    bool m_typed = false;    // the change under way came from the user (textEdited)
};
