#include "dynamicFiles/dynamic_utils.h"

#include "dynamicFiles/global_controller.h"
#include "dynamicFiles/project_constants.h"
#include "lockedFiles/api_service.h"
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

void resetButtonState() { GlobalController::instance().prepareButtonState(QStringLiteral("idle")); }

void sendWithButtonState(QObject *page, const QString &endpoint, const QJsonObject &body,
                         const std::function<void(const QJsonObject &reply)> &onSuccess)
{
    GlobalController &session = GlobalController::instance();
    session.prepareButtonState(QStringLiteral("loading"));
    BasicApiProvider::instance()
        .jsonApi(endpoint, "POST", body, false)
        .then(page, [&session, onSuccess](const Result<ApiReply> &reply) {
            // The server client has shown why it failed (or ended the session).
            if (!reply) {
                session.apiFailButtonWork();
                return;
            }
            session.prepareButtonState(QStringLiteral("success"));
            onSuccess(reply.value().body.toObject());
        });
}

} // namespace DynamicUtils
