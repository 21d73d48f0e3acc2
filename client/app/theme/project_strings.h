/*
 * Serves fixed texts from static getters, which the properties read as well. CONSTANT means a QML
 * binding reads a text once and expects no change signal, so a getter's result must stay the same
 * for the whole run.
 */
#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// Fixed texts of the application, readable from C++ (ProjectStrings::appTitle()) and from the
// views (ProjectStrings.appTitle).
class ProjectStrings : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QString appTitle READ appTitle CONSTANT)
    Q_PROPERTY(QString poweredBy READ poweredBy CONSTANT)
    Q_PROPERTY(QString getStarted READ getStarted CONSTANT)

public:
    using QObject::QObject;

    static QString appTitle() { return QStringLiteral("Curavel"); }
    static QString poweredBy() { return QStringLiteral("Powered By"); }
    static QString creditLine() { return QStringLiteral("Brindlet Developers"); }
    static QString getStarted() { return QStringLiteral("Get Started"); }
};
