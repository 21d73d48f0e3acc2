/*
 * Opens the media screen through the navigator, passing the title and the patient as route
 * arguments, and does nothing when available() finds no such route.
 */
#include "patients/patient_media.h"

#include "navigation/app_navigator.h"
#include "navigation/app_pages.h"
#include "navigation/route_paths.h"

namespace PatientMedia {

bool available()
{
    for (const AppPages::Route &route : AppPages::routes()) {
        // A route listed with an empty view counts as absent.
        if (route.path == RoutePath::memberMedicalInfo)
            return !route.view.isEmpty();
    }
    return false;
}

void open(const QString &selectedTitle, const QVariantMap &patient)
{
    if (available())
        AppNavigator::instance().toNamed(
            RoutePath::memberMedicalInfo,
            {{QStringLiteral("selectedTitle"), selectedTitle}, {QStringLiteral("patientData"), patient}});
}

} // namespace PatientMedia
