#pragma once

// One showing of what a field or a patient holds, in the boxes that show it. A record makes one
// when it is made (Init), and the door through which its values are written makes another for
// every write that is not a box's own typing (OwnTyping): the editor's OK, a file read, a
// paste, a clear, an import, an identity taken, a menu or an arrow; a copy of the record shares
// it. A box tells which showing it shows (TextField::ShowOwner) and forgets what was typed in it
// when the showing is another one, also when its text stays the same: a box's undo lasts only
// while the value it shows was last written by its own typing, so an undo never writes a value
// typed for what another writer replaced.
struct Showing
{
};

// While one lives, the values written are a box's own typing of the value it shows (a key, a
// paste, its undo or redo, a typed jaw taken by its timer): the doors keep the showing, so the
// box's undo history holds. Every write outside one is another writer. Nests.
class OwnTyping
{
public:
    OwnTyping() : m_outer(s_active) { s_active = true; }
    ~OwnTyping() { s_active = m_outer; }
    OwnTyping(const OwnTyping &) = delete;
    OwnTyping &operator=(const OwnTyping &) = delete;

    static bool Active() { return s_active; }

private:
    bool m_outer;
    static inline bool s_active = false;
};
