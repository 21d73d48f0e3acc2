/*
 * Gates row presses by a hold flag and the time since the last admitted press.
 */
#include "lists/row_presses.h"

#include <QGuiApplication>
#include <QStyleHints>

bool RowPresses::admit()
{
    if (m_held)
        return false;
    if (m_lastAdmitted.isValid() &&
        m_lastAdmitted.elapsed() < QGuiApplication::styleHints()->mouseDoubleClickInterval())
        return false;
    // Refused presses don't restart the interval, so steady tapping still gets through.
    m_lastAdmitted.start();
    return true;
}

void RowPresses::hold() { setHeld(true); }

void RowPresses::release() { setHeld(false); }

void RowPresses::setHeld(bool held)
{
    // Holds do not nest: one release() ends them all.
    if (held == m_held)
        return;
    m_held = held;
    emit heldChanged();
}
