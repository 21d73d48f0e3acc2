#pragma once

#include "navigation/base_controller.h"

#include <QHash>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <vector>

class QQmlEngine;
class QJSEngine;

// The registry of controllers by name ("SplashController"), filled by start-up from the screen table. Views get
// their controller from the route stack, which asks here.
//
// Permanent controllers are created once and live for the whole run. Lazy ones are constructed on
// their first lookup and disposed when every object that looked them up (a route's view) is gone;
// the next lookup constructs a fresh one, so its onInit and onReady run again.
class MainBinding : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using Factory = std::function<BaseController *()>;

    // Not default-constructible, so QML takes the application's instance through create().
    explicit MainBinding(QObject *parent);

    static MainBinding &instance();
    static MainBinding *create(QQmlEngine *, QJSEngine *);

    // Takes ownership; runs onInit at once and onReady when the event loop next runs.
    void put(BaseController *controller);

    // Declares a lazy controller. An empty factory declares a name whose screen is not part of this
    // build yet; looking it up reports that instead of returning a controller.
    void lazyPut(const QString &name, Factory factory);

    template <class T>
    void lazyPut()
    {
        lazyPut(QString::fromLatin1(T::staticMetaObject.className()), [] { return new T; });
    }

    // The controller registered as `name`, or nullptr (with a warning) when there is none. For a
    // lazy controller, `owner` keeps it alive until `owner` is destroyed.
    BaseController *find(const QString &name, QObject *owner = nullptr);

    template <class T>
    T *find(QObject *owner = nullptr)
    {
        return qobject_cast<T *>(find(QString::fromLatin1(T::staticMetaObject.className()), owner));
    }

    // The controller of the screen shown for `screenPath` (see AppPages::screenPathFor), made when
    // it is not alive. The route stack hands it to the screen's view and ties it to the view with
    // keepWhile, so it lives as long as a view shows it.
    Q_INVOKABLE BaseController *controllerFor(const QString &screenPath);
    Q_INVOKABLE void keepWhile(BaseController *controller, QObject *view);

    // The controller registered as `name` if it exists now; never creates one. For asking a screen
    // that is on display to do something, without bringing one to life that nothing shows.
    BaseController *existing(const QString &name) const;

    QStringList permanentNames() const;
    QStringList lazyNames() const;

private:
    struct LazyEntry
    {
        QString name;
        Factory factory;
        BaseController *instance = nullptr;
        QSet<QObject *> owners;
    };

    LazyEntry *lazyEntry(const QString &name);
    void start(BaseController *controller);
    void adopt(LazyEntry &entry, QObject *owner);
    void release(const QString &name, QObject *owner);

    std::vector<BaseController *> m_permanent;
    std::vector<LazyEntry> m_lazy;
};
