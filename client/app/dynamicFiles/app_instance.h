#pragma once

#include <QCoreApplication>
#include <QJSEngine>
#include <QPointer>

// Services that live for the whole run (theme, navigator, controller registry) exist once per
// application. The QCoreApplication owns them, so they go before it does, and every QML engine is
// handed the same object without taking ownership of it.
template <class T>
T &appInstance()
{
    static QPointer<T> instance;
    if (!instance)
        instance = new T(QCoreApplication::instance());
    return *instance;
}

template <class T>
T *qmlAppInstance()
{
    T *instance = &appInstance<T>();
    QJSEngine::setObjectOwnership(instance, QJSEngine::CppOwnership);
    return instance;
}
