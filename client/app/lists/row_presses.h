#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QtQml/qqmlregistration.h>

// Which presses on the rows of one list may act. A desk worker's double-click is one press: the
// second press of it comes within the platform's double-click interval and is turned away, as is
// every press while the list's owner holds it (a row's request still on its way), so a row that
// moves under the pointer meanwhile is never acted on.
class RowPresses : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("A list owns its presses")

    Q_PROPERTY(bool held READ held NOTIFY heldChanged)

public:
    using QObject::QObject;

    bool held() const { return m_held; }
    // Whether a pointer press beginning now may act; an admitted one starts the double-click interval.
    Q_INVOKABLE bool admit();
    // Presses do nothing from hold() until release().
    void hold();
    void release();

signals:
    void heldChanged();

private:
    void setHeld(bool held);

    bool m_held = false;
    QElapsedTimer m_lastAdmitted;
};
