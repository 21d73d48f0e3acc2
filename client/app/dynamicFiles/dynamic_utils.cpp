/*
 * Runs a page's save callback only after its form validates, and picks the logo by asking for the
 * dark mode afresh on each call.
 */
#include "dynamicFiles/dynamic_utils.h"

#include "dynamicFiles/project_constants.h"
#include "lockedFiles/common_utils.h"
#include "lockedFiles/form_fields/form_model.h"

namespace DynamicUtils {

bool outerPageValidation(FormModel &form, const std::function<void()> &saveFormData)
{
    if (!form.validate())
        return false;
    saveFormData();
    return true;
}

QUrl themeLogo()
{
    return QUrl(
        QLatin1String(CommonUtils::isDarkMode() ? ProjectConstants::logoDarkImage : ProjectConstants::logoImage));
}

} // namespace DynamicUtils
