/*
 * Looks up the support number in the settings and either dials it or shows a banner.
 */
#include "screens/dashboard/support_call.h"

#include "network/basic_api_provider.h"
#include "notices/notice_center.h"

namespace SupportCall {

void dial()
{
    const Result<AppSettings> &settings = BasicApiProvider::instance().settings();
    // Settings that could not be had count as an empty number, so both cases end in the banner.
    const QString number = settings ? settings.value().supportNumber : QString();
    if (number.isEmpty()) {
        NoticeCenter::instance().myMaterialBanner(
            QStringLiteral("No support number is set for this installation (supportNumber)"),
            QStringLiteral("warning"));
        return;
    }
    NoticeCenter::instance().makePhoneCall(number);
}

} // namespace SupportCall
