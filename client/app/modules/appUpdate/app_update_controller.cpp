/*
 * Shows the newest software version held by GlobalController and opens the configured download
 * address in the browser. A change of the version data there is passed on as newestVersionChanged,
 * so views read newestVersion again.
 */
#include "modules/appUpdate/app_update_controller.h"

#include "dynamicFiles/dynamic_utils.h"
#include "dynamicFiles/global_controller.h"
#include "lockedFiles/api_service.h"
#include "lockedFiles/common_utils.h"

using namespace Qt::StringLiterals;

AppUpdateController::AppUpdateController(QObject *parent) : BaseController(parent)
{
    connect(&GlobalController::instance(), &GlobalController::softwareVersionDataChanged, this,
            &AppUpdateController::newestVersionChanged);
}

QString AppUpdateController::newestVersion() const
{
    const QJsonObject data = GlobalController::instance().softwareVersionData().value(u"data"_s).toObject();
    return CommonUtils::jsonToText(data.value(u"softVersion"_s));
}

QUrl AppUpdateController::logo() const { return DynamicUtils::themeLogo(); }

void AppUpdateController::updateNow()
{
    const Result<AppSettings> &settings = BasicApiProvider::instance().settings();
    // Failed settings and an unset address both end up as an empty URL and share one exit. The
    // notice tells them apart, and settings.value() is read only when the settings loaded.
    const QUrl address = settings ? settings.value().updateDownloadUrl() : QUrl();
    if (address.isEmpty()) {
        DynamicUtils::notify(u"error"_s, settings ? u"No update address is set (updateHost). Ask your camp's "
                                                    u"administrator for the new version."_s
                                                  : settings.error());
        return;
    }
    DynamicUtils::launchInBrowser(address);
}
