#pragma once

#include <QElapsedTimer>
#include <QQuickWindow>
#include <QString>

// A desk worker who has only the keyboard: every action is a key event sent to the window, counted.
class KeyDesk
{
public:
    explicit KeyDesk(QQuickWindow *window) : m_window(window) {}

    void key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    // Types `text` (plain ASCII) key by key into whatever has the focus, at a brisk typist's pace.
    void type(const QString &text);
    // Presses Tab (Shift+Tab when `backwards`) until the focus is in the item called `name`; false
    // when it is not there after `most` presses.
    bool tabTo(const QString &name, int most = 40, bool backwards = false);
    // Whether the item holding the focus is, or lies inside, the item called `name`.
    bool focusIn(const QString &name) const;
    int keystrokes() const { return m_keystrokes; }
    // Seconds since the first key.
    double seconds() const { return m_sinceFirstKey.isValid() ? m_sinceFirstKey.elapsed() / 1000.0 : 0; }

private:
    void count();

    QQuickWindow *m_window;
    int m_keystrokes = 0;
    QElapsedTimer m_sinceFirstKey;
};
