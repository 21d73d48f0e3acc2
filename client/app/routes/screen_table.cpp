/*
 * Builds the application's list of screens once and gives the same constant list to each caller.
 * The helpers compose an entry from the inside out: route() fills in the path, controller name,
 * view address and factory, then menu() or onSession() takes that value, sets further fields and
 * returns it. No controller is created while the table is built, because an entry carries only a
 * function that creates one when called. List order and menu order are independent: the first is
 * the sequence of entries below, the second comes from the number in each menu place.
 */
#include "routes/screen_table.h"

#include "forms/entry/common_area_controller.h"
#include "navigation/route_paths.h"
#include "screens/adminNotes/admin_notes_controller.h"
#include "screens/allPrescribed/all_prescribed_controller.h"
#include "screens/appUpdate/app_update_controller.h"
#include "screens/caseAllocated/case_allocated_controller.h"
#include "screens/caseAllocation/case_allocation_controller.h"
#include "screens/dashboard/dashboard_controller.h"
#include "screens/directPrescription/direct_prescription_controller.h"
#include "screens/doctor/doctor_controller.h"
#include "screens/feedbacks/feedbacks_controller.h"
#include "screens/folderCases/folder_cases_controller.h"
#include "screens/followUp/follow_up_controller.h"
#include "screens/homePage/home_page_controller.h"
#include "screens/liveWaiting/live_waiting_controller.h"
#include "screens/login/login_controller.h"
#include "screens/loginControls/login_controls_controller.h"
#include "screens/medicineDistance/medicine_distance_controller.h"
#include "screens/memberMedicalInfo/member_medical_info_controller.h"
#include "screens/oldTokened/old_tokened_controller.h"
#include "screens/outerReception/outer_reception_controller.h"
#include "screens/patientProfile/patient_profile_controller.h"
#include "screens/pharmacyWindow/pharmacy_window_controller.h"
#include "screens/preRegister/pre_register_controller.h"
#include "screens/prescriber/prescriber_controller.h"
#include "screens/print/print_controller.h"
#include "screens/repeatMedicine/repeat_medicine_controller.h"
#include "screens/resetNew/reset_new_controller.h"
#include "screens/resetOld/reset_old_controller.h"
#include "screens/searchAll/search_all_controller.h"
#include "screens/searchOldToken/search_old_token_controller.h"
#include "screens/signUpForm/sign_up_form_controller.h"
#include "screens/signUpInit/sign_up_init_controller.h"
#include "screens/splash/splash_controller.h"
#include "screens/timeline/timeline_controller.h"
#include "screens/videography/videography_controller.h"
#include "screens/walkthrough/walkthrough_controller.h"
#include "session/session.h"

namespace ScreenTable {
namespace {

using P = Screen::Placement;
using R = Screen::Refresh;

// Takes a path relative to the app folder of the compiled-in resources:
// "screens/login/LoginView.qml" becomes "qrc:/Curavel/app/screens/login/LoginView.qml". The text
// is read as Latin-1, so a UTF-8 name with accented letters would turn into a different address.
QUrl view(const char *file) { return QUrl(QStringLiteral("qrc:/Curavel/app/") + QLatin1String(file)); }

// Takes the bare icon name, without folder or extension: "key" becomes
// "qrc:/Curavel/assets/icons/key.svg".
QUrl icon(const char *name)
{
    // A null name has to be caught before the address is put together. Without the test it would
    // give a non-empty address ending in "icons/.svg", which a check for an empty URL would take
    // for a real icon.
    return name ? QUrl(QStringLiteral("qrc:/Curavel/assets/icons/") + QLatin1String(name) + QStringLiteral(".svg"))
                : QUrl();
}

// Wraps the construction of a C in a function without parameters, so that controllers with
// different constructor arguments fit the same factory type. make<PharmacyWindowController>(2)
// gives a function that runs new PharmacyWindowController(2) when called. C must be a complete
// type derived from BaseController, which is why the controller headers are included above.
template <class C, class... Arguments>
std::function<BaseController *()> make(Arguments... arguments)
{
    // The arguments are captured by value because the function is kept in the table long after
    // make() has returned; references would dangle. std::function also needs a copyable closure,
    // so an argument that can't be copied doesn't work here. Each call creates a new object and
    // hands its bare pointer to the caller; nothing here keeps or deletes it.
    return [arguments...] { return new C(arguments...); };
}

// A screen outside the menus.
Screen route(QLatin1String path, const char *controller, QUrl viewFile = {},
             std::function<BaseController *()> factory = {})
{
    // These values are positional and must follow the order of the members in Screen. Members not
    // listed keep their defaults until menu() or onSession() sets them by name. An entry made from
    // only a path and a controller name, like the one for the empty path, ends up with an empty
    // URL and an empty factory. Calling an empty std::function throws, so a reader of the table
    // has to test the factory first.
    return Screen{path, std::move(viewFile), QLatin1String(controller), std::move(factory)};
}

// A screen of the dashboard's menus.
Screen menu(Screen screen, Screen::MenuPlace place, const char *pageKey, const char *title, const char *iconName,
            R refresh = R::Reload)
{
    // The screen was passed by value, so what route() filled in stays and only the menu fields are
    // changed on this copy. The place pairs a menu with a position in it: {P::Sub, 3} comes after
    // {P::Sub, 2}, wherever the two entries stand in the table. Positions within one menu are
    // distinct at present, and a new entry needs a free number. The group entry uses 14, just
    // after the last Side position, 13.
    screen.menu = place;
    // The key is written out by hand and not derived from the path or the controller: the
    // preRegister entry has "registerEnquiry", and one key, "SearchAll", starts with a capital.
    // Code that looks up a page by its key must use the exact spelling given in the table.
    screen.pageKey = QLatin1String(pageKey);
    screen.title = QLatin1String(title);
    screen.icon = icon(iconName);
    // Reload is the default, so an entry names a refresh mode only where it differs: the home page
    // passes Redisplay, while resetNew and the group entry pass None.
    screen.refresh = refresh;
    return screen;
}

// A screen whose view works on a session its opener hands over.
Screen onSession(Screen screen)
{
    // Set on the finished entry in the same way as the menu fields, so this wrapper could also be
    // combined with menu(). Only the common area's entry uses it.
    screen.takesSession = true;
    return screen;
}

} // namespace

// The returned reference points to a function-local static, so it stays valid until the program
// ends, and callers may keep it or pointers to its entries because the list is never changed. The
// language guarantees that the list is built just once, even if the first calls come from several
// threads.
const QList<Screen> &screens()
{
    // A new screen: its folder under screens/, and one entry here.
    // The controllers are registered in this order; the menus are in the order of their positions.
    static const QUrl window = view("screens/pharmacyWindow/PharmacyWindowView.qml");
    // Built on the first call and not at program load, and after the shared pharmacy view address,
    // which must stay declared above it because three entries copy it. Inserting an entry in the
    // middle moves the registration of those behind it but leaves the menus as they are, since
    // their positions are explicit.
    static const QList<Screen> table{
        route(QLatin1String(""), "NotFoundController"),
        route(RoutePath::appUpdate, "AppUpdateController", view("screens/appUpdate/AppUpdateView.qml"),
              make<AppUpdateController>()),
        route(RoutePath::splash, "SplashController", view("screens/splash/SplashView.qml"), make<SplashController>()),
        route(RoutePath::walkthrough, "WalkthroughController", view("screens/walkthrough/WalkthroughView.qml"),
              make<WalkthroughController>()),
        route(RoutePath::login, "LoginController", view("screens/login/LoginView.qml"), make<LoginController>()),
        route(RoutePath::signUpInit, "SignUpInitController", view("screens/signUpInit/SignUpInitView.qml"),
              make<SignUpInitController>()),
        route(RoutePath::signUpForm, "SignUpFormController", view("screens/signUpForm/SignUpFormView.qml"),
              make<SignUpFormController>()),
        onSession(route(RoutePath::commonArea, "CommonAreaController", view("forms/entry/CommonAreaView.qml"),
                        make<CommonAreaController>())),
        route(RoutePath::print, "PrintController", view("screens/print/PrintView.qml"), make<PrintController>()),
        menu(route(RoutePath::loginControls, "LoginControlsController",
                   view("screens/loginControls/LoginControlsView.qml"), make<LoginControlsController>()),
             {P::Sub, 3}, "loginControls", "Login Controls", "key"),
        menu(route(RoutePath::homePage, "HomePageController", view("screens/homePage/HomePageView.qml"),
                   make<HomePageController>()),
             {P::Top, 0}, "home", "Home", "home", R::Redisplay),
        menu(route(RoutePath::medicineDistance, "MedicineDistanceController",
                   view("screens/medicineDistance/MedicineDistanceView.qml"), make<MedicineDistanceController>()),
             {P::Sub, 2}, "medicineDistance", "Medicine & Distance", "pill"),
        menu(route(RoutePath::preRegister, "PreRegisterController", view("screens/preRegister/PreRegisterView.qml"),
                   make<PreRegisterController>()),
             {P::Top, 1}, "registerEnquiry", "New Patients", "address_book"),
        menu(route(RoutePath::outerReception, "OuterReceptionController",
                   view("screens/outerReception/OuterReceptionView.qml"), make<OuterReceptionController>()),
             {P::Top, 2}, "outerReception", "Outer Reception", "ticket"),
        menu(route(RoutePath::caseAllocation, "CaseAllocationController",
                   view("screens/caseAllocation/CaseAllocationView.qml"), make<CaseAllocationController>()),
             {P::Top, 3}, "caseAllocation", "Case Allocation", "clipboard_person"),
        menu(route(RoutePath::videography, "VideographyController", view("screens/videography/VideographyView.qml"),
                   make<VideographyController>()),
             {P::Top, 4}, "videography", "Videography", "videocam"),
        menu(route(RoutePath::caseAllocated, "CaseAllocatedController",
                   view("screens/caseAllocated/CaseAllocatedView.qml"), make<CaseAllocatedController>()),
             {P::Side, 0}, "caseAllocated", "Case Allocated", "clipboard_check"),
        route(RoutePath::patientProfile, "PatientProfileController",
              view("screens/patientProfile/PatientProfileView.qml"), make<PatientProfileController>()),
        menu(route(RoutePath::prescriber, "PrescriberController", view("screens/prescriber/PrescriberView.qml"),
                   make<PrescriberController>()),
             {P::Sub, 1}, "prescriber", "Prescriber", "hospital"),
        menu(route(RoutePath::doctor, "DoctorController", view("screens/doctor/DoctorView.qml"),
                   make<DoctorController>()),
             {P::Sub, 0}, "doctor", "Case Taker", "person"),
        menu(route(RoutePath::followUp, "FollowUpController", view("screens/followUp/FollowUpView.qml"),
                   make<FollowUpController>()),
             {P::Side, 3}, "followUp", "Follow Up", "calendar"),
        menu(route(RoutePath::searchOldToken, "SearchOldTokenController",
                   view("screens/searchOldToken/SearchOldTokenView.qml"), make<SearchOldTokenController>()),
             {P::Side, 1}, "searchOldToken", "Search", "search"),
        menu(route(RoutePath::folderCases, "FolderCasesController", view("screens/folderCases/FolderCasesView.qml"),
                   make<FolderCasesController>()),
             {P::Side, 8}, "folderCases", "Cases in Folder", "folder"),
        menu(route(RoutePath::oldTokened, "OldTokenedController", view("screens/oldTokened/OldTokenedView.qml"),
                   make<OldTokenedController>()),
             {P::Side, 9}, "oldTokened", " Old Tokened", "history"),
        route(RoutePath::adminNotes, "AdminNotesController", view("screens/adminNotes/AdminNotesView.qml"),
              make<AdminNotesController>()),
        menu(route(RoutePath::feedbacks, "FeedbacksController", view("screens/feedbacks/FeedbacksView.qml"),
                   make<FeedbacksController>()),
             {P::Side, 10}, "feedback", " Feedback", "feedback"),
        menu(route(RoutePath::liveWaiting, "LiveWaitingController", view("screens/liveWaiting/LiveWaitingView.qml"),
                   make<LiveWaitingController>()),
             {P::Side, 12}, "liveWaiting", " Hall Waiting", "groups"),
        menu(route(RoutePath::resetNew, "ResetNewController", view("screens/resetNew/ResetNewView.qml"),
                   make<ResetNewController>()),
             {P::Side, 13}, "resetNew", " Camp Config.", "tune", R::None),
        route(RoutePath::resetOld, "ResetOldController", view("screens/resetOld/ResetOldView.qml"),
              make<ResetOldController>()),
        route(RoutePath::timeline, "TimelineController", view("screens/timeline/TimelineView.qml"),
              make<TimelineController>()),
        route(RoutePath::memberMedicalInfo, "MemberMedicalInfoController",
              view("screens/memberMedicalInfo/MemberMedicalInfoView.qml"), make<MemberMedicalInfoController>()),
        // The three pharmacy windows are one screen given its window number.
        menu(route(RoutePath::pharmacyWindow1, "PharmacyWindow1Controller", window, make<PharmacyWindowController>(1)),
             {P::Side, 5}, "pharmacyWindow1", "Windows 1", "pharmacy"),
        menu(route(RoutePath::pharmacyWindow2, "PharmacyWindow2Controller", window, make<PharmacyWindowController>(2)),
             {P::Side, 6}, "pharmacyWindow2", "Windows 2", "pharmacy"),
        menu(route(RoutePath::pharmacyWindow3, "PharmacyWindow3Controller", window, make<PharmacyWindowController>(3)),
             {P::Side, 7}, "pharmacyWindow3", "Windows 3", "pharmacy"),
        menu(route(RoutePath::repeatMedicine, "RepeatMedicineController",
                   view("screens/repeatMedicine/RepeatMedicineView.qml"), make<RepeatMedicineController>()),
             {P::Side, 4}, "repeatMedicine", "Repeat Medicine", "repeat"),
        route(RoutePath::directPrescription, "DirectPrescriptionController",
              view("screens/directPrescription/DirectPrescriptionView.qml"), make<DirectPrescriptionController>()),
        menu(route(RoutePath::allPrescribed, "AllPrescribedController",
                   view("screens/allPrescribed/AllPrescribedView.qml"), make<AllPrescribedController>()),
             {P::Side, 11}, "allPrescribed", " All Prescribed", "receipt"),
        menu(route(RoutePath::searchAll, "SearchAllController", view("screens/searchAll/SearchAllView.qml"),
                   make<SearchAllController>()),
             {P::Side, 2}, "SearchAll", "Pharmacy Search", "find_in_page"),
        // The side menu's group of the Sub entries; no screen of its own.
        menu(Screen{}, {P::Group, 14}, "master", "Master", "settings", R::None),
        [] {
            // This entry is built by a lambda called on the spot, because it needs a field that
            // none of the helpers sets. Its factory is written out instead of using make(), which
            // would try to copy the Session into the closure. Here Session::instance() is asked
            // for only when the controller is created, and the controller gets the shared object.
            Screen dashboard =
                route(RoutePath::dashboard, "DashboardController", view("screens/dashboard/DashboardView.qml"),
                      [] { return new DashboardController(Session::instance()); });
            // No other entry sets this flag, so this controller is the one made during
            // registration instead of on first need. Because the entry stands last in the table,
            // the other screens come before it in registration order.
            dashboard.permanent = true;
            return dashboard;
        }(),
    };
    return table;
}

} // namespace ScreenTable
