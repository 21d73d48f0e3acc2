/*
 * Opens the timeline route with the patient's row as its argument.
 */
#include "patient_timeline.h"

#include "routes/app_navigator.h"
#include "routes/app_pages.h"

namespace PatientTimeline {

void open(const QVariantMap &patient)
{
    const QString route = QStringLiteral("/timeline");
    // The route has its screen only when it resolves to itself; otherwise the call does nothing.
    if (AppPages::screenPathFor(route) == route)
        AppNavigator::instance().toNamed(route, {{QStringLiteral("patientData"), patient}});
}

} // namespace PatientTimeline
