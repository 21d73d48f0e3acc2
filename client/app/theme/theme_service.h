#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

// Switches the theme between its light and dark variant and remembers the choice.
class ThemeService : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    // Light when the stored `isDarkMode` is true, dark otherwise; the opposite value is stored.
    // The whole application redraws in the new variant at once.
    Q_INVOKABLE static void changeThemeMode();
};
