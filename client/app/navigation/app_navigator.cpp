/*
 * Keeps the stack of open routes and asks the window to show what changed. The three ways of
 * opening meet in open(), which alters the stack, emits routesChanged and then sends
 * navigationRequested; back() keeps the same order for closing. The current path, arguments and
 * session come from the last entry and are empty or null on an empty stack.
 */
#include "navigation/app_navigator.h"

#include "lifetime/app_instance.h"
#include "navigation/app_pages.h"

AppNavigator::AppNavigator(QObject *parent) : QObject(parent) {}

AppNavigator &AppNavigator::instance() { return appInstance<AppNavigator>(); }

AppNavigator *AppNavigator::create(QQmlEngine *, QJSEngine *) { return qmlAppInstance<AppNavigator>(); }

void AppNavigator::toNamed(const QString &path, const QVariantMap &arguments, int transitionMs, Motion motion,
                           QObject *session)
{
    open(Push, path, arguments, transitionMs, motion, session);
}

void AppNavigator::offNamed(const QString &path, const QVariantMap &arguments, int transitionMs, Motion motion)
{
    open(ReplaceTop, path, arguments, transitionMs, motion);
}

void AppNavigator::offAllNamed(const QString &path, const QVariantMap &arguments, int transitionMs, Motion motion)
{
    open(ReplaceAll, path, arguments, transitionMs, motion);
}

bool AppNavigator::back()
{
    if (m_stack.size() < 2)
        return false;
    // The closing route's own motion goes with the Pop request, so a page opened FromBottom leaves
    // that way whatever lies beneath it.
    const Motion motion = m_stack.takeLast().motion;
    emit routesChanged();
    emit navigationRequested(Pop, {}, ProjectConstants::defaultTransitionMs, motion, {}, false, nullptr);
    return true;
}

bool AppNavigator::backFrom(const QString &path) { return currentRoute() == path && back(); }

QString AppNavigator::currentRoute() const { return m_stack.isEmpty() ? QString() : m_stack.last().path; }

QStringList AppNavigator::routes() const
{
    QStringList paths;
    for (const Route &route : m_stack)
        paths << route.path;
    return paths;
}

QVariantMap AppNavigator::arguments() const { return m_stack.isEmpty() ? QVariantMap() : m_stack.last().arguments; }

QObject *AppNavigator::session() const { return m_stack.isEmpty() ? nullptr : m_stack.last().session.data(); }

void AppNavigator::open(Operation operation, const QString &path, const QVariantMap &arguments, int transitionMs,
                        Motion motion, QObject *session)
{
    // With A and B open, opening C gives A, B, C for Push, A, C for ReplaceTop and C alone for
    // ReplaceAll. ReplaceTop on an empty stack just adds.
    if (operation == ReplaceAll)
        m_stack.clear();
    else if (operation == ReplaceTop && !m_stack.isEmpty())
        m_stack.removeLast();
    m_stack.append(Route{path, arguments, motion, session});
    // The stack is up to date before the view is built, so its controller sees its own arguments.
    emit routesChanged();
    // The stack keeps the requested path even when the splash screen stands in for it, so
    // currentRoute() and screenPath can differ.
    const QString screenPath = AppPages::screenPathFor(path);
    const Screen *screen = AppPages::byPath(screenPath);
    emit navigationRequested(operation, AppPages::viewFor(path), transitionMs, motion, screenPath,
                             screen && screen->takesSession, session);
}
