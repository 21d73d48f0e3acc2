/*
 * Provides the application's shared instance to C++ and QML, and announces width changes so that
 * bindings on the size classes are evaluated again.
 */
#include "theme/app_responsive.h"

#include "lifetime/app_instance.h"

AppResponsive::AppResponsive(QObject *parent) : QObject(parent) {}

AppResponsive &AppResponsive::instance() { return appInstance<AppResponsive>(); }

AppResponsive *AppResponsive::create(QQmlEngine *, QJSEngine *) { return qmlAppInstance<AppResponsive>(); }

void AppResponsive::setWidth(qreal width)
{
    // Ignores differences that are mere rounding.
    if (qFuzzyCompare(m_width, width))
        return;
    m_width = width;
    emit widthChanged();
}
