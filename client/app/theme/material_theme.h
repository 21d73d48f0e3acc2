/*
 * Declares the set of colour roles and the QML singleton that exposes them. A binding reads a role
 * property, whose getter goes through scheme() to the light or dark table according to one flag,
 * so no colour is stored in the object itself. All the properties share one change signal, which
 * setDark() emits when the flag flips. A new role needs a field in ColorScheme, a value in both
 * tables, a property and a getter.
 */
#pragma once

#include <QColor>
#include <QObject>
#include <QtQml/qqmlregistration.h>

// Forward declarations are enough here, as the two engine types appear only as pointers in the
// signature of create().
class QQmlEngine;
class QJSEngine;

// The named colour roles of one variant of the theme.
struct ColorScheme
{
    // A role named "on..." is the colour for text and icons drawn on top of the role it is named
    // after, so the two must contrast and should be changed as a pair.
    QColor primary, onPrimary, primaryContainer, onPrimaryContainer;
    QColor secondary, onSecondary, secondaryContainer, onSecondaryContainer;
    QColor tertiary, onTertiary, tertiaryContainer, onTertiaryContainer;
    QColor error, onError, errorContainer, onErrorContainer;
    // The surface roles are the neutral backgrounds; onSurface and onSurfaceVariant are for the
    // content that lies on them.
    QColor surface, onSurface, surfaceVariant, onSurfaceVariant, surfaceContainerHighest;
    // The inverse roles serve elements that stand out by using the opposite variant's look, for
    // instance a dark bar in the light theme.
    QColor outline, inverseSurface, onInverseSurface, inversePrimary;
};

// The application's theme: a teal and amber-brown colour scheme in a light and a dark variant.
// Views bind to the roles (MaterialTheme.primary, ...); they follow the variant at once when
// `dark` changes. ThemeService decides the variant.
class MaterialTheme : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool dark READ isDark NOTIFY schemeChanged)
    Q_PROPERTY(QColor primary READ primary NOTIFY schemeChanged)
    Q_PROPERTY(QColor onPrimary READ onPrimary NOTIFY schemeChanged)
    Q_PROPERTY(QColor primaryContainer READ primaryContainer NOTIFY schemeChanged)
    Q_PROPERTY(QColor onPrimaryContainer READ onPrimaryContainer NOTIFY schemeChanged)
    Q_PROPERTY(QColor secondary READ secondary NOTIFY schemeChanged)
    Q_PROPERTY(QColor onSecondary READ onSecondary NOTIFY schemeChanged)
    Q_PROPERTY(QColor secondaryContainer READ secondaryContainer NOTIFY schemeChanged)
    Q_PROPERTY(QColor onSecondaryContainer READ onSecondaryContainer NOTIFY schemeChanged)
    Q_PROPERTY(QColor tertiary READ tertiary NOTIFY schemeChanged)
    Q_PROPERTY(QColor onTertiary READ onTertiary NOTIFY schemeChanged)
    Q_PROPERTY(QColor tertiaryContainer READ tertiaryContainer NOTIFY schemeChanged)
    Q_PROPERTY(QColor onTertiaryContainer READ onTertiaryContainer NOTIFY schemeChanged)
    Q_PROPERTY(QColor error READ error NOTIFY schemeChanged)
    Q_PROPERTY(QColor onError READ onError NOTIFY schemeChanged)
    Q_PROPERTY(QColor errorContainer READ errorContainer NOTIFY schemeChanged)
    Q_PROPERTY(QColor onErrorContainer READ onErrorContainer NOTIFY schemeChanged)
    Q_PROPERTY(QColor surface READ surface NOTIFY schemeChanged)
    Q_PROPERTY(QColor onSurface READ onSurface NOTIFY schemeChanged)
    Q_PROPERTY(QColor surfaceVariant READ surfaceVariant NOTIFY schemeChanged)
    Q_PROPERTY(QColor onSurfaceVariant READ onSurfaceVariant NOTIFY schemeChanged)
    Q_PROPERTY(QColor surfaceContainerHighest READ surfaceContainerHighest NOTIFY schemeChanged)
    Q_PROPERTY(QColor outline READ outline NOTIFY schemeChanged)
    Q_PROPERTY(QColor inverseSurface READ inverseSurface NOTIFY schemeChanged)
    Q_PROPERTY(QColor onInverseSurface READ onInverseSurface NOTIFY schemeChanged)
    Q_PROPERTY(QColor inversePrimary READ inversePrimary NOTIFY schemeChanged)

public:
    // Not default-constructible, so QML takes the application's instance through create().
    explicit MaterialTheme(QObject *parent);

    // For C++ callers such as ThemeService, which changes the variant through it.
    static MaterialTheme &instance();
    // Qt calls this factory when QML first needs the singleton. The signature is the one Qt looks
    // for; the definition makes no use of the two engines.
    static MaterialTheme *create(QQmlEngine *, QJSEngine *);

    // Both tables can be read without an instance and whatever variant is active.
    static const ColorScheme &light();
    static const ColorScheme &dark();

    bool isDark() const { return m_dark; }
    // The QML property has no WRITE part, so views can read `dark` but not assign it; a change has
    // to come through C++ by this method.
    void setDark(bool dark);
    // Chooses the table anew on every call and returns a reference to a static, so nothing is
    // copied and no cached scheme can fall out of step with the flag.
    const ColorScheme &scheme() const { return m_dark ? dark() : light(); }

    // The getters from here on return a copy of one field of the current scheme. A caller that
    // keeps the colour will not see a later switch; a QML binding will, because it listens to
    // schemeChanged.
    QColor primary() const { return scheme().primary; }
    QColor onPrimary() const { return scheme().onPrimary; }
    QColor primaryContainer() const { return scheme().primaryContainer; }
    QColor onPrimaryContainer() const { return scheme().onPrimaryContainer; }
    QColor secondary() const { return scheme().secondary; }
    QColor onSecondary() const { return scheme().onSecondary; }
    QColor secondaryContainer() const { return scheme().secondaryContainer; }
    QColor onSecondaryContainer() const { return scheme().onSecondaryContainer; }
    QColor tertiary() const { return scheme().tertiary; }
    QColor onTertiary() const { return scheme().onTertiary; }
    QColor tertiaryContainer() const { return scheme().tertiaryContainer; }
    QColor onTertiaryContainer() const { return scheme().onTertiaryContainer; }
    QColor error() const { return scheme().error; }
    QColor onError() const { return scheme().onError; }
    QColor errorContainer() const { return scheme().errorContainer; }
    QColor onErrorContainer() const { return scheme().onErrorContainer; }
    QColor surface() const { return scheme().surface; }
    QColor onSurface() const { return scheme().onSurface; }
    QColor surfaceVariant() const { return scheme().surfaceVariant; }
    QColor onSurfaceVariant() const { return scheme().onSurfaceVariant; }
    QColor surfaceContainerHighest() const { return scheme().surfaceContainerHighest; }
    QColor outline() const { return scheme().outline; }
    QColor inverseSurface() const { return scheme().inverseSurface; }
    QColor onInverseSurface() const { return scheme().onInverseSurface; }
    QColor inversePrimary() const { return scheme().inversePrimary; }

signals:
    // Stands for the flag and all the roles at once, since a switch replaces the whole table.
    void schemeChanged();

private:
    // The theme is dark until setDark(false) is called.
    bool m_dark = true;
};
