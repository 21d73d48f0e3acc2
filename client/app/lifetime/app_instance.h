#pragma once

#include <QCoreApplication>
#include <QJSEngine>
#include <QPointer>

// The lifetime of the application's services (session parts, theme, navigator, notices, controller
// registry): one of each per application, made before the QML engine (startApplication makes them
// all first), handed to every QML engine without the engine taking ownership, and destroyed, newest
// first, while the application object still exists.
namespace AppInstances {

// Keeps `instance` until the application's end.
void adopt(QObject *instance);

} // namespace AppInstances

template <class T>
T &appInstance()
{
    static QPointer<T> instance;
    if (!instance) {
        instance = new T(QCoreApplication::instance());
        AppInstances::adopt(instance);
    }
    return *instance;
}

template <class T>
T *qmlAppInstance()
{
    T *instance = &appInstance<T>();
    QJSEngine::setObjectOwnership(instance, QJSEngine::CppOwnership);
    return instance;
}
