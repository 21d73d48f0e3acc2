/*
 * Makes controllers, finds them by name and disposes of lazy ones when their last owner is
 * destroyed. A look-up tries the permanent controllers first, then the lazy entries, building and
 * starting an instance where none lives. For a route, controllerFor makes the controller without
 * an owner and keepWhile then adds the view, whose destruction leads through release to onClose.
 */
#include "navigation/main_binding.h"

#include "lifetime/app_instance.h"
#include "navigation/app_pages.h"

#include <QDebug>
#include <QTimer>

#include <utility>

MainBinding::MainBinding(QObject *parent) : QObject(parent) {}

MainBinding &MainBinding::instance() { return appInstance<MainBinding>(); }

MainBinding *MainBinding::create(QQmlEngine *, QJSEngine *) { return qmlAppInstance<MainBinding>(); }

void MainBinding::put(BaseController *controller)
{
    controller->setParent(this);
    m_permanent.push_back(controller);
    start(controller);
}

void MainBinding::lazyPut(const QString &name, Factory factory)
{
    // Registering a name again swaps only its factory: a living instance and its owners stay, and
    // the new factory serves the next construction.
    if (LazyEntry *entry = lazyEntry(name)) {
        entry->factory = std::move(factory);
        return;
    }
    m_lazy.push_back(LazyEntry{name, std::move(factory), nullptr, {}});
}

BaseController *MainBinding::find(const QString &name, QObject *owner)
{
    for (BaseController *controller : m_permanent) {
        if (name == QLatin1String(controller->metaObject()->className()))
            return controller;
    }
    LazyEntry *entry = lazyEntry(name);
    if (!entry) {
        qWarning().noquote() << "MainBinding: no controller is registered as" << name;
        return nullptr;
    }
    if (!entry->factory) {
        qWarning().noquote() << "MainBinding:" << name << "is declared but its screen is not part of this build";
        return nullptr;
    }
    if (!entry->instance) {
        // Stored before start() runs onInit, so a look-up of the same name from there gets this
        // object instead of building a second one.
        entry->instance = entry->factory();
        entry->instance->setParent(this);
        start(entry->instance);
    }
    adopt(*entry, owner);
    return entry->instance;
}

BaseController *MainBinding::existing(const QString &name) const
{
    for (BaseController *controller : m_permanent) {
        if (name == QLatin1String(controller->metaObject()->className()))
            return controller;
    }
    for (const LazyEntry &entry : m_lazy) {
        if (entry.name == name)
            return entry.instance;
    }
    return nullptr;
}

QStringList MainBinding::permanentNames() const
{
    QStringList names;
    for (const BaseController *controller : m_permanent)
        names << QString::fromLatin1(controller->metaObject()->className());
    return names;
}

QStringList MainBinding::lazyNames() const
{
    QStringList names;
    for (const LazyEntry &entry : m_lazy)
        names << entry.name;
    return names;
}

MainBinding::LazyEntry *MainBinding::lazyEntry(const QString &name)
{
    for (LazyEntry &entry : m_lazy) {
        if (entry.name == name)
            return &entry;
    }
    return nullptr;
}

void MainBinding::start(BaseController *controller)
{
    controller->onInit();
    // The controller is the timer's context object, so onReady is dropped if the controller is
    // destroyed first.
    QTimer::singleShot(0, controller, [controller] { controller->onReady(); });
}

void MainBinding::adopt(LazyEntry &entry, QObject *owner)
{
    // An owner counts once however often it looks the controller up, so its destroyed signal is
    // connected once.
    if (!owner || entry.owners.contains(owner))
        return;
    entry.owners.insert(owner);
    // The name is captured, not the entry, because m_lazy may move its entries as it grows. The
    // owner pointer serves only as a key in release.
    connect(owner, &QObject::destroyed, this, [this, name = entry.name, owner] { release(name, owner); });
}

void MainBinding::release(const QString &name, QObject *owner)
{
    LazyEntry *entry = lazyEntry(name);
    // With views A and B on one controller, the end of A stops here because B is left; the end of
    // B empties the set and goes on.
    if (!entry || !entry->owners.remove(owner) || !entry->owners.isEmpty() || !entry->instance)
        return;
    BaseController *controller = std::exchange(entry->instance, nullptr);
    controller->onClose();
    // Later, not now: the rest of the closing view may still read it while it is torn down.
    controller->deleteLater();
}

BaseController *MainBinding::controllerFor(const QString &screenPath)
{
    const Screen *screen = AppPages::byPath(screenPath);
    return screen ? find(screen->controllerName) : nullptr;
}

void MainBinding::keepWhile(BaseController *controller, QObject *view)
{
    if (!controller || !view)
        return;
    for (LazyEntry &entry : m_lazy) {
        if (entry.instance == controller)
            return adopt(entry, view);
    }
}
