/*
 * Runs a page's save only after its whole form has validated, and picks the logo that matches the
 * stored dark or light setting.
 */
#include "forms/dynamic_utils.h"

#include "forms/fields/form_model.h"
#include "storage/common_utils.h"
#include "theme/project_constants.h"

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
