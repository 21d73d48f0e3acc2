/*
 * Builds the fixed list of screens and answers lookups in it by route path. Small helpers assemble
 * an entry from the inside out: view() gives the QML address, make() wraps a controller's
 * construction in a function, route() combines them into a Screen, and menu() adds the fields a
 * menu entry needs. screens() runs these helpers once, on its first call, and afterwards hands out
 * the same list, which byPath() scans. Building the list constructs no controller; that happens
 * when a stored factory is called. The list is const, so references and pointers into it stay good
 * while the program runs.
 */
#include "routes/screen_table.h"

#include "dynamicFiles/commonArea/common_area_controller.h"
#include "modules/adminNotes/admin_notes_controller.h"
#include "modules/allPrescribed/all_prescribed_controller.h"
#include "modules/appUpdate/app_update_controller.h"
#include "modules/caseAllocated/case_allocated_controller.h"
#include "modules/caseAllocation/case_allocation_controller.h"
#include "modules/dashboard/dashboard_controller.h"
#include "modules/directPrescription/direct_prescription_controller.h"
#include "modules/doctor/doctor_controller.h"
#include "modules/feedbacks/feedbacks_controller.h"
#include "modules/folderCases/folder_cases_controller.h"
#include "modules/followUp/follow_up_controller.h"
#include "modules/homePage/home_page_controller.h"
#include "modules/liveWaiting/live_waiting_controller.h"
#include "modules/login/login_controller.h"
#include "modules/loginControls/login_controls_controller.h"
#include "modules/medicineDistance/medicine_distance_controller.h"
#include "modules/memberMedicalInfo/member_medical_info_controller.h"
#include "modules/oldTokened/old_tokened_controller.h"
#include "modules/outerReception/outer_reception_controller.h"
#include "modules/patientProfile/patient_profile_controller.h"
#include "modules/pharmacyWindow/pharmacy_window_controller.h"
#include "modules/preRegister/pre_register_controller.h"
#include "modules/prescriber/prescriber_controller.h"
#include "modules/print/print_controller.h"
#include "modules/repeatMedicine/repeat_medicine_controller.h"
#include "modules/resetNew/reset_new_controller.h"
#include "modules/resetOld/reset_old_controller.h"
#include "modules/searchAll/search_all_controller.h"
#include "modules/searchOldToken/search_old_token_controller.h"
#include "modules/signUpForm/sign_up_form_controller.h"
#include "modules/signUpInit/sign_up_init_controller.h"
#include "modules/splash/splash_controller.h"
#include "modules/timeline/timeline_controller.h"
#include "modules/videography/videography_controller.h"
#include "modules/walkthrough/walkthrough_controller.h"

namespace ScreenTable {
namespace {

using P = Placement;
using R = Refresh;

// Takes a path relative to the app folder, without a leading slash since the prefix already ends
// in one: "modules/login/LoginView.qml" becomes qrc:/Curavel/app/modules/login/LoginView.qml. The
// address is only put together here; whether the resource exists is not checked.
QUrl view(const char *file) { return QUrl(QStringLiteral("qrc:/Curavel/app/") + QLatin1String(file)); }

// Takes the bare file name, without folder or extension: "key" becomes
// qrc:/Curavel/assets/icons/key.svg.
QUrl icon(const char *name)
{
    // A null name has to give an empty QUrl, which callers can test with isEmpty(). Joined like
    // the others it would become a non-empty address ending in "icons/.svg".
    return name ? QUrl(QStringLiteral("qrc:/Curavel/assets/icons/") + QLatin1String(name) + QStringLiteral(".svg"))
                : QUrl();
}

// Returns a factory for a controller of class C instead of a controller. C is named by the caller
// and the argument types are deduced, so make<PharmacyWindowController>(2) yields a function that
// runs new PharmacyWindowController(2), and make<LoginController>() one that passes nothing. The
// result is typed as a BaseController factory, so C must derive from BaseController.
template <class C, class... Arguments>
std::function<BaseController *()> make(Arguments... arguments)
{
    // The arguments are captured by value because the factory outlives this call; references to
    // them would dangle by the time it runs. A call makes a new object and returns it as a raw
    // pointer, so the caller has to take charge of its lifetime.
    return [arguments...] { return new C(arguments...); };
}

// A screen outside the menus.
Screen route(const char *path, const char *controller, QUrl viewFile = {},
             std::function<BaseController *()> factory = {})
{
    // The values are matched to the first four fields of Screen by position, so reordering those
    // fields in the header means changing this line too. The remaining fields keep their defaults:
    // not permanent, Placement::None, no page key, title or icon, and Refresh::None. With the last
    // two parameters left out, as for NotFoundController, the view and the factory are empty as
    // well.
    return Screen{QLatin1String(path), std::move(viewFile), QLatin1String(controller), std::move(factory)};
}

// A screen of the dashboard's menus.
Screen menu(Screen screen, MenuPlace place, const char *pageKey, const char *title, const char *iconName,
            R refresh = R::Reload)
{
    // The screen was taken by value, so these assignments change a private copy that is then
    // returned. Only the menu fields are set; path, view, controller name and factory stay as
    // route() made them, or empty when a bare Screen{} is passed, as for the "master" group.
    screen.menu = place;
    screen.pageKey = QLatin1String(pageKey);
    screen.title = QLatin1String(title);
    screen.icon = icon(iconName);
    // The parameter defaults to Reload while the struct's own default is None. A menu entry
    // therefore reloads unless it says otherwise: "/home-page" asks for Redisplay, and
    // "/reset-new" and the "master" group ask for None.
    screen.refresh = refresh;
    return screen;
}

} // namespace

// Both statics are filled on the first call, which C++ guarantees happens once even if several
// threads arrive together. The pharmacy view's address is declared ahead of the table because
// three entries copy it.
const QList<Screen> &screens()
{
    // A new screen: its folder under modules/, and one entry here.
    // The controllers are registered in this order; the menus are in the order of their positions.
    static const QUrl window = view("modules/pharmacyWindow/PharmacyWindowView.qml");
    // List order and menu order are independent: "/login-controls" stands before "/home-page" here
    // yet is the last of the Sub entries. Positions count from 0 within a placement: Top uses 0 to
    // 4, Sub 0 to 3 and Side 0 to 13, with the group at 14 so that it follows the Side entries. To
    // insert an entry in the middle of a menu, renumber those after it. Paths must stay distinct,
    // because byPath() stops at the first match.
    static const QList<Screen> table{
        route("", "NotFoundController"),
        route("/app-update", "AppUpdateController", view("modules/appUpdate/AppUpdateView.qml"),
              make<AppUpdateController>()),
        route("/splash", "SplashController", view("modules/splash/SplashView.qml"), make<SplashController>()),
        route("/walkthrough", "WalkthroughController", view("modules/walkthrough/WalkthroughView.qml"),
              make<WalkthroughController>()),
        route("/login", "LoginController", view("modules/login/LoginView.qml"), make<LoginController>()),
        route("/sign-up-init", "SignUpInitController", view("modules/signUpInit/SignUpInitView.qml"),
              make<SignUpInitController>()),
        route("/sign-up-form", "SignUpFormController", view("modules/signUpForm/SignUpFormView.qml"),
              make<SignUpFormController>()),
        route("/common-area", "CommonAreaController", view("dynamicFiles/commonArea/CommonAreaView.qml"),
              make<CommonAreaController>()),
        route("/print", "PrintController", view("modules/print/PrintView.qml"), make<PrintController>()),
        menu(route("/login-controls", "LoginControlsController", view("modules/loginControls/LoginControlsView.qml"),
                   make<LoginControlsController>()),
             {P::Sub, 3}, "loginControls", "Login Controls", "key"),
        menu(route("/home-page", "HomePageController", view("modules/homePage/HomePageView.qml"),
                   make<HomePageController>()),
             {P::Top, 0}, "home", "Home", "home", R::Redisplay),
        menu(route("/medicine-distance", "MedicineDistanceController",
                   view("modules/medicineDistance/MedicineDistanceView.qml"), make<MedicineDistanceController>()),
             {P::Sub, 2}, "medicineDistance", "Medicine & Distance", "pill"),
        menu(route("/pre-register", "PreRegisterController", view("modules/preRegister/PreRegisterView.qml"),
                   make<PreRegisterController>()),
             {P::Top, 1}, "registerEnquiry", "New Patients", "address_book"),
        menu(route("/outer-reception", "OuterReceptionController",
                   view("modules/outerReception/OuterReceptionView.qml"), make<OuterReceptionController>()),
             {P::Top, 2}, "outerReception", "Outer Reception", "ticket"),
        menu(route("/case-allocation", "CaseAllocationController",
                   view("modules/caseAllocation/CaseAllocationView.qml"), make<CaseAllocationController>()),
             {P::Top, 3}, "caseAllocation", "Case Allocation", "clipboard_person"),
        menu(route("/videography", "VideographyController", view("modules/videography/VideographyView.qml"),
                   make<VideographyController>()),
             {P::Top, 4}, "videography", "Videography", "videocam"),
        menu(route("/case-allocated", "CaseAllocatedController", view("modules/caseAllocated/CaseAllocatedView.qml"),
                   make<CaseAllocatedController>()),
             {P::Side, 0}, "caseAllocated", "Case Allocated", "clipboard_check"),
        route("/patient-profile", "PatientProfileController", view("modules/patientProfile/PatientProfileView.qml"),
              make<PatientProfileController>()),
        menu(route("/prescriber", "PrescriberController", view("modules/prescriber/PrescriberView.qml"),
                   make<PrescriberController>()),
             {P::Sub, 1}, "prescriber", "Prescriber", "hospital"),
        menu(route("/doctor", "DoctorController", view("modules/doctor/DoctorView.qml"), make<DoctorController>()),
             {P::Sub, 0}, "doctor", "Case Taker", "person"),
        menu(route("/follow-up", "FollowUpController", view("modules/followUp/FollowUpView.qml"),
                   make<FollowUpController>()),
             {P::Side, 3}, "followUp", "Follow Up", "calendar"),
        menu(route("/search-old-token", "SearchOldTokenController",
                   view("modules/searchOldToken/SearchOldTokenView.qml"), make<SearchOldTokenController>()),
             {P::Side, 1}, "searchOldToken", "Search", "search"),
        menu(route("/folder-cases", "FolderCasesController", view("modules/folderCases/FolderCasesView.qml"),
                   make<FolderCasesController>()),
             {P::Side, 8}, "folderCases", "Cases in Folder", "folder"),
        menu(route("/old-tokened", "OldTokenedController", view("modules/oldTokened/OldTokenedView.qml"),
                   make<OldTokenedController>()),
             {P::Side, 9}, "oldTokened", " Old Tokened", "history"),
        route("/admin-notes", "AdminNotesController", view("modules/adminNotes/AdminNotesView.qml"),
              make<AdminNotesController>()),
        menu(route("/feedbacks", "FeedbacksController", view("modules/feedbacks/FeedbacksView.qml"),
                   make<FeedbacksController>()),
             {P::Side, 10}, "feedback", " Feedback", "feedback"),
        menu(route("/live-waiting", "LiveWaitingController", view("modules/liveWaiting/LiveWaitingView.qml"),
                   make<LiveWaitingController>()),
             {P::Side, 12}, "liveWaiting", " Hall Waiting", "groups"),
        menu(route("/reset-new", "ResetNewController", view("modules/resetNew/ResetNewView.qml"),
                   make<ResetNewController>()),
             {P::Side, 13}, "resetNew", " Camp Config.", "tune", R::None),
        route("/reset-old", "ResetOldController", view("modules/resetOld/ResetOldView.qml"),
              make<ResetOldController>()),
        route("/timeline", "TimelineController", view("modules/timeline/TimelineView.qml"), make<TimelineController>()),
        route("/member-medical-info", "MemberMedicalInfoController",
              view("modules/memberMedicalInfo/MemberMedicalInfoView.qml"), make<MemberMedicalInfoController>()),
        // The three pharmacy windows are one screen given its window number.
        menu(route("/pharmacy-window1", "PharmacyWindow1Controller", window, make<PharmacyWindowController>(1)),
             {P::Side, 5}, "pharmacyWindow1", "Windows 1", "pharmacy"),
        menu(route("/pharmacy-window2", "PharmacyWindow2Controller", window, make<PharmacyWindowController>(2)),
             {P::Side, 6}, "pharmacyWindow2", "Windows 2", "pharmacy"),
        menu(route("/pharmacy-window3", "PharmacyWindow3Controller", window, make<PharmacyWindowController>(3)),
             {P::Side, 7}, "pharmacyWindow3", "Windows 3", "pharmacy"),
        menu(route("/repeat-medicine", "RepeatMedicineController",
                   view("modules/repeatMedicine/RepeatMedicineView.qml"), make<RepeatMedicineController>()),
             {P::Side, 4}, "repeatMedicine", "Repeat Medicine", "repeat"),
        route("/direct-prescription", "DirectPrescriptionController",
              view("modules/directPrescription/DirectPrescriptionView.qml"), make<DirectPrescriptionController>()),
        menu(route("/all-prescribed", "AllPrescribedController", view("modules/allPrescribed/AllPrescribedView.qml"),
                   make<AllPrescribedController>()),
             {P::Side, 11}, "allPrescribed", " All Prescribed", "receipt"),
        menu(route("/search-all", "SearchAllController", view("modules/searchAll/SearchAllView.qml"),
                   make<SearchAllController>()),
             {P::Side, 2}, "SearchAll", "Pharmacy Search", "find_in_page"),
        // The side menu's group of the Sub entries; no screen of its own.
        menu(Screen{}, {P::Group, 14}, "master", "Master", "settings", R::None),
        [] {
            // Neither route() nor menu() can set the permanent flag, so this entry is built in a
            // lambda that is called on the spot, and its result becomes the list element.
            Screen dashboard = route("/dashboard", "DashboardController", view("modules/dashboard/DashboardView.qml"),
                                     make<DashboardController>());
            // This is the one entry that sets the flag; the others keep the struct's default of
            // false.
            dashboard.permanent = true;
            return dashboard;
        }(),
    };
    return table;
}

// Scans the table from the front and compares the whole path exactly, including case and the
// leading slash: "/login" finds the login screen, while "login", "/Login" and "/login/" find
// nothing. The result points into the shared table, so the caller must not delete it.
const Screen *byPath(const QString &path)
{
    // The loop variable has to be a reference. With a copy, the address returned below would
    // belong to a local object that is gone after the return.
    for (const Screen &screen : screens()) {
        // The not-found entry and the menu group both have an empty path. Without the first test
        // an empty request would match the not-found entry, which comes first, instead of giving
        // nullptr.
        if (!screen.path.isEmpty() && screen.path == path)
            return &screen;
    }
    // Reached for an unknown path and for an empty one, so callers must test the result before
    // using it.
    return nullptr;
}

} // namespace ScreenTable
