/*
 * Holds the application's route paths with their QML views and finds the view for a path. The
 * table is built on the first call of routes() and shared afterwards; viewFor searches it from the
 * top and falls back to its first row.
 */
#include "routes/app_pages.h"

namespace AppPages {
namespace {

// Takes a path relative to the modules folder. The common area's view lies outside that folder, so
// its row spells out the full address.
QUrl view(const char *file) { return QUrl(QStringLiteral("qrc:/Curavel/app/modules/") + QLatin1String(file)); }

} // namespace

// The splash row must stay first, because viewFor uses the front row as its fallback. An empty URL
// marks a path that is listed but has no view.
const QList<Route> &routes()
{
    // A screen's work adds its view here, next to its path.
    static const QList<Route> table{
        {QLatin1String(splash), view("splash/SplashView.qml")},
        {QLatin1String(walkthrough), view("walkthrough/WalkthroughView.qml")},
        {QLatin1String(login), view("login/LoginView.qml")},
        {QStringLiteral("/sign-up-init"), view("signUpInit/SignUpInitView.qml")},
        {QStringLiteral("/sign-up-form"), view("signUpForm/SignUpFormView.qml")},
        {QStringLiteral("/common-area"), QUrl(QStringLiteral("qrc:/Curavel/app/dynamicFiles/commonArea/CommonAreaView.qml"))},
        {QStringLiteral("/print"), {}},
        {QLatin1String(dashboard), view("dashboard/DashboardView.qml")},
        {QStringLiteral("/login-controls"), {}},
        {QStringLiteral("/home-page"), {}},
        {QStringLiteral("/medicine-distance"), view("medicineDistance/MedicineDistanceView.qml")},
        {QStringLiteral("/pre-register"), view("preRegister/PreRegisterView.qml")},
        {QStringLiteral("/outer-reception"), {}},
        {QStringLiteral("/case-allocation"), {}},
        {QStringLiteral("/videography"), {}},
        {QStringLiteral("/case-allocated"), {}},
        {QStringLiteral("/patient-profile"), {}},
        {QStringLiteral("/prescriber"), {}},
        {QStringLiteral("/doctor"), view("doctor/DoctorView.qml")},
        {QStringLiteral("/follow-up"), {}},
        {QStringLiteral("/search-old-token"), {}},
        {QStringLiteral("/folder-cases"), {}},
        {QStringLiteral("/old-tokened"), {}},
        {QStringLiteral("/admin-notes"), {}},
        {QStringLiteral("/feedbacks"), {}},
        {QStringLiteral("/live-waiting"), {}},
        {QStringLiteral("/reset-new"), {}},
        {QStringLiteral("/reset-old"), {}},
        {QStringLiteral("/timeline"), {}},
        {QStringLiteral("/app-update"), view("appUpdate/AppUpdateView.qml")},
        {QStringLiteral("/member-medical-info"), {}},
        {QStringLiteral("/pharmacy-window1"), {}},
        {QStringLiteral("/pharmacy-window2"), {}},
        {QStringLiteral("/pharmacy-window3"), {}},
        {QStringLiteral("/repeat-medicine"), {}},
        {QStringLiteral("/direct-prescription"), {}},
        {QStringLiteral("/all-prescribed"), {}},
        {QStringLiteral("/search-all"), {}},
    };
    return table;
}

// Paths must match exactly, including case and the leading slash. A listed path with an empty view
// is treated like an unknown one: "/print" gives the splash view, "/doctor" its own.
QUrl viewFor(const QString &path)
{
    for (const Route &route : routes()) {
        if (route.path == path && !route.view.isEmpty())
            return route.view;
    }
    // front() needs a non-empty table, which the fixed rows above guarantee.
    return routes().front().view;
}

} // namespace AppPages
