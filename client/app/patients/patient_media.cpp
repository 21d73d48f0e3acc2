#include "patients/patient_media.h"

#include "navigation/app_navigator.h"
#include "navigation/app_pages.h"

namespace {

const QString mediaRoute = QStringLiteral("/member-medical-info");

} // namespace

namespace PatientMedia {

bool available()
{
    for (const AppPages::Route &route : AppPages::routes()) {
        if (route.path == mediaRoute)
            return !route.view.isEmpty();
    }
    return false;
}

void open(const QString &selectedTitle, const QVariantMap &patient)
{
    if (available())
        AppNavigator::instance().toNamed(
            mediaRoute, {{QStringLiteral("selectedTitle"), selectedTitle}, {QStringLiteral("patientData"), patient}});
}

} // namespace PatientMedia
