/*
 * Sends key events to the window and counts them, so a test can tell how much work a task takes
 * from the keyboard. Both key() and type() call count() before the event goes out, which also
 * starts the clock at the first key.
 */
#include "support/key_desk.h"

#include <QQuickItem>
#include <QTest>

void KeyDesk::key(Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    count();
    QTest::keyClick(m_window, key, modifiers);
    // The key's work (a focus change, a popup opening) lands before the next key.
    QTest::qWait(20);
}

void KeyDesk::type(const QString &text)
{
    for (const char character : text.toLatin1()) {
        count();
        QTest::keyClick(m_window, character);
        QTest::qWait(10);
    }
}

bool KeyDesk::tabTo(const QString &name, int most, bool backwards)
{
    // The focus is checked before each press, so an item that already holds it costs no keystroke.
    for (int press = 0; press < most; ++press) {
        if (focusIn(name))
            return true;
        key(Qt::Key_Tab, backwards ? Qt::ShiftModifier : Qt::NoModifier);
    }
    return focusIn(name);
}

bool KeyDesk::focusIn(const QString &name) const
{
    for (QQuickItem *at = m_window->activeFocusItem(); at; at = at->parentItem()) {
        if (at->objectName() == name)
            return true;
    }
    return false;
}

void KeyDesk::count()
{
    if (!m_sinceFirstKey.isValid())
        m_sinceFirstKey.start();
    ++m_keystrokes;
}
