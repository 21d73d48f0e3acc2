/*
 * Shows the newest version known to the session and, on request, opens the configured download
 * address in the browser or explains in a banner why it can't.
 */
#include "screens/appUpdate/app_update_controller.h"

#include "forms/dynamic_utils.h"
#include "network/basic_api_provider.h"
#include "notices/notice_center.h"
#include "session/session.h"
#include "storage/common_utils.h"

using namespace Qt::StringLiterals;

AppUpdateController::AppUpdateController(QObject *parent) : BaseController(parent)
{
    connect(&Session::instance(), &Session::softwareVersionDataChanged, this,
            &AppUpdateController::newestVersionChanged);
}

QString AppUpdateController::newestVersion() const
{
    // Missing version data does no harm: value() gives an undefined value and toObject() turns it
    // into an empty object.
    const QJsonObject data = Session::instance().softwareVersionData().value(u"data"_s).toObject();
    return CommonUtils::jsonToText(data.value(u"softVersion"_s));
}

QUrl AppUpdateController::logo() const { return DynamicUtils::themeLogo(); }

void AppUpdateController::updateNow()
{
    const Result<AppSettings> &settings = BasicApiProvider::instance().settings();
    const QUrl address = settings ? settings.value().updateDownloadUrl() : QUrl();
    // Two cases end here: the settings could not be read, and their own error is shown, or they
    // were read but hold no address, and the fixed text is shown.
    if (address.isEmpty()) {
        NoticeCenter::instance().myMaterialBanner(settings ? u"No update address is set (updateHost). Ask your "
                                                             u"camp's administrator for the new version."_s
                                                           : settings.error(),
                                                  u"error"_s);
        return;
    }
    NoticeCenter::instance().launchInBrowser(address.toString());
}
