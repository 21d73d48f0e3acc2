#pragma once

#include "theme/project_constants.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QUrl>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

// The navigation stack by route path. Controllers and views navigate through it; the window's
// route stack (AppRouteStack.qml) follows its requests and shows each path's view (AppPages).
class AppNavigator : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QString currentRoute READ currentRoute NOTIFY routesChanged)
    Q_PROPERTY(QStringList routes READ routes NOTIFY routesChanged)
    Q_PROPERTY(QVariantMap arguments READ arguments NOTIFY routesChanged)

public:
    enum Operation { Push, ReplaceTop, ReplaceAll, Pop };
    Q_ENUM(Operation)
    // Where an opening page comes from; it leaves the same way when closed.
    enum Motion { FromRight, FromBottom };
    Q_ENUM(Motion)

    // Not default-constructible, so QML takes the application's instance through create().
    explicit AppNavigator(QObject *parent);

    static AppNavigator &instance();
    static AppNavigator *create(QQmlEngine *, QJSEngine *);

    // Opens `path` on top of the stack. A view that takes a session (Screen::takesSession) is given
    // `session`, which its opener owns.
    Q_INVOKABLE void toNamed(const QString &path, const QVariantMap &arguments = {},
                             int transitionMs = ProjectConstants::defaultTransitionMs, Motion motion = FromRight,
                             QObject *session = nullptr);
    // Replaces the top route with `path`.
    Q_INVOKABLE void offNamed(const QString &path, const QVariantMap &arguments = {},
                              int transitionMs = ProjectConstants::defaultTransitionMs, Motion motion = FromRight);
    // Replaces the whole stack with `path`.
    Q_INVOKABLE void offAllNamed(const QString &path, const QVariantMap &arguments = {},
                                 int transitionMs = ProjectConstants::defaultTransitionMs, Motion motion = FromRight);
    // Closes the top route; false (and nothing happens) when it is the only one.
    Q_INVOKABLE bool back();
    // Closes the top route only when it is `path` (a screen leaving itself, not one opened over it).
    bool backFrom(const QString &path);

    QString currentRoute() const;
    QStringList routes() const;
    // The arguments the top route was opened with.
    QVariantMap arguments() const;
    // The session the top route was opened on; null when none, or when its owner has deleted it.
    QObject *session() const;

signals:
    // `screenPath` is the path of the screen whose view opens (the splash screen's for a path
    // without a built screen): the route stack makes that screen's controller for the view. A view
    // that takes a session gets `session` (null when the route was opened without one); no other
    // view has a property for it.
    void navigationRequested(AppNavigator::Operation operation, const QUrl &view, int transitionMs,
                             AppNavigator::Motion motion, const QString &screenPath, bool takesSession,
                             QObject *session);
    void routesChanged();

private:
    struct Route
    {
        QString path;
        QVariantMap arguments;
        Motion motion;
        QPointer<QObject> session;
    };

    void open(Operation operation, const QString &path, const QVariantMap &arguments, int transitionMs, Motion motion,
              QObject *session = nullptr);

    QList<Route> m_stack;
};
