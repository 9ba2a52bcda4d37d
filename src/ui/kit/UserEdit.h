#pragma once

// The user-edit protocol shared by the form's controls: a control sets its user-edit flag
// from a user-only gesture (typing, pasting, a menu choice by mouse or keyboard, a click)
// immediately before its change handler runs; a change made by code never sets it.

// Sets the flag when there is one.
inline void MarkUserEdit(bool *flag)
{
    if (flag)
        *flag = true;
}

// True while a user gesture is being handled by a control; restores the old value on exit, so
// nested gestures (a key that opens a popup) keep the outer state.
class UserGestureScope
{
public:
    explicit UserGestureScope(bool &active) : m_active(active), m_old(active) { m_active = true; }
    ~UserGestureScope() { m_active = m_old; }
    UserGestureScope(const UserGestureScope &) = delete;
    UserGestureScope &operator=(const UserGestureScope &) = delete;

private:
    bool &m_active;
    bool m_old;
};
