/*
 * The stored flag, not the theme object's current state, decides which mode comes next.
 */
#include "theme/theme_service.h"

#include "storage/common_utils.h"
#include "theme/material_theme.h"

void ThemeService::changeThemeMode()
{
    const bool dark = !CommonUtils::isDarkMode();
    MaterialTheme::instance().setDark(dark);
    CommonUtils::setStyleStorage(QStringLiteral("isDarkMode"), dark);
}
