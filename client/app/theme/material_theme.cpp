/*
 * Supplies the light and dark colour schemes and switches between them. Each scheme is built once,
 * at its first use, and then shared by reference, so callers must not expect a copy of their own.
 * setDark() records the choice and emits schemeChanged() only on a real change; it does not store
 * the preference, which is kept elsewhere.
 */
#include "theme/material_theme.h"

#include "lifetime/app_instance.h"

MaterialTheme::MaterialTheme(QObject *parent) : QObject(parent) {}

MaterialTheme &MaterialTheme::instance() { return appInstance<MaterialTheme>(); }

MaterialTheme *MaterialTheme::create(QQmlEngine *, QJSEngine *) { return qmlAppInstance<MaterialTheme>(); }

// Tones of the teal primary (hue of #00696F), the amber-brown tertiary (#825513), the red error
// colour and the slightly teal-tinted neutrals; light uses the dark tones for accents and the
// pale ones for containers, dark the other way round.
const ColorScheme &MaterialTheme::light()
{
    // The hexadecimal values carry no alpha, and QColor ignores that part here, so every colour is
    // opaque. The designated initialisers must keep the order in which ColorScheme declares its
    // fields.
    static const ColorScheme scheme{
        .primary = QColor(0x00696F),
        .onPrimary = QColor(0xFFFFFF),
        .primaryContainer = QColor(0x9CF0F7),
        .onPrimaryContainer = QColor(0x002022),
        .secondary = QColor(0x00696F),
        .onSecondary = QColor(0xFFFFFF),
        .secondaryContainer = QColor(0x9CF0F7),
        .onSecondaryContainer = QColor(0x002022),
        .tertiary = QColor(0x825513),
        .onTertiary = QColor(0xFFFFFF),
        .tertiaryContainer = QColor(0xFFDDB7),
        .onTertiaryContainer = QColor(0x2A1700),
        .error = QColor(0xBA1A1A),
        .onError = QColor(0xFFFFFF),
        .errorContainer = QColor(0xFFDAD6),
        .onErrorContainer = QColor(0x410002),
        .surface = QColor(0xF4FAFB),
        .onSurface = QColor(0x161D1D),
        .surfaceVariant = QColor(0xDAE4E5),
        .onSurfaceVariant = QColor(0x3F4849),
        .surfaceContainerHighest = QColor(0xDDE4E4),
        .outline = QColor(0x6F7979),
        .inverseSurface = QColor(0x2B3232),
        .onInverseSurface = QColor(0xECF2F2),
        .inversePrimary = QColor(0x80D4DB),
    };
    return scheme;
}

const ColorScheme &MaterialTheme::dark()
{
    // Must fill the same fields as light(). The inverse accent pairs the two: inversePrimary here
    // is the light primary 0x00696F, and the light scheme's is the dark primary 0x80D4DB.
    static const ColorScheme scheme{
        .primary = QColor(0x80D4DB),
        .onPrimary = QColor(0x00363A),
        .primaryContainer = QColor(0x004F54),
        .onPrimaryContainer = QColor(0x9CF0F7),
        .secondary = QColor(0x80D4DA),
        .onSecondary = QColor(0x00363A),
        .secondaryContainer = QColor(0x004F54),
        .onSecondaryContainer = QColor(0x9CF0F7),
        .tertiary = QColor(0xF8BB71),
        .onTertiary = QColor(0x472A00),
        .tertiaryContainer = QColor(0x653E00),
        .onTertiaryContainer = QColor(0xFFDDB7),
        .error = QColor(0xFFB4AB),
        .onError = QColor(0x690005),
        .errorContainer = QColor(0x93000A),
        .onErrorContainer = QColor(0xFFDAD6),
        .surface = QColor(0x0E1415),
        .onSurface = QColor(0xDDE4E4),
        .surfaceVariant = QColor(0x3F4849),
        .onSurfaceVariant = QColor(0xBEC8C9),
        .surfaceContainerHighest = QColor(0x303636),
        .outline = QColor(0x899393),
        .inverseSurface = QColor(0xDDE4E4),
        .onInverseSurface = QColor(0x2B3232),
        .inversePrimary = QColor(0x00696F),
    };
    return scheme;
}

void MaterialTheme::setDark(bool dark)
{
    // Setting the current value again is silent, so listeners do not recolour for nothing.
    if (m_dark == dark)
        return;
    // Changed before the signal, so that a slot reading the theme already sees the new mode.
    m_dark = dark;
    emit schemeChanged();
}
