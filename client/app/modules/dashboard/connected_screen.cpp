/*
 * Holds the fixed table of screens that the dashboard's menus can offer, and narrows it to what a
 * map of page controls allows. The table is built on first use and handed out by const reference;
 * filterMenus copies its entries, so the allowed and opened state lives in the copies and the
 * table stays as built. A screen's route ties it to the page table in AppPages, where view() looks
 * up what to show. mayOpen decides for parents and children alike.
 */
#include "modules/dashboard/connected_screen.h"

#include "routes/app_pages.h"

namespace {

// The name is the file name without its ending: "home" gives qrc:/Curavel/assets/icons/home.svg.
// Nothing checks here that the resource exists.
QUrl icon(const char *name)
{
    return QUrl(QStringLiteral("qrc:/Curavel/assets/icons/") + QLatin1String(name) + QStringLiteral(".svg"));
}

// Leaves the children and the allowed and opened flags at their defaults; menuCopy sets those.
// QLatin1String reads one character per byte, so a title with letters outside Latin-1 would come
// out garbled.
ConnectedScreen entry(ConnectedScreen::Placement placement, const char *key, const char *title, const char *route,
                      const char *controller, ConnectedScreen::Refresh refresh, const char *iconName)
{
    ConnectedScreen screen;
    screen.placement = placement;
    screen.screenKey = QLatin1String(key);
    screen.title = QLatin1String(title);
    screen.route = QLatin1String(route);
    screen.controllerName = QLatin1String(controller);
    screen.refreshAction = refresh;
    screen.icon = icon(iconName);
    return screen;
}

// The entry as a menu holds it: allowed or not, never opened yet, with the given children.
ConnectedScreen menuCopy(const ConnectedScreen &screen, bool allowed, QList<ConnectedScreen> children)
{
    // The copy starts with the source's whole child list, which is replaced below, so children
    // that were filtered out never reach a menu.
    ConnectedScreen copy = screen;
    copy.isAllowed = allowed;
    copy.isOpened = false;
    copy.children = std::move(children);
    return copy;
}

} // namespace

// Compares the whole route text exactly and takes the first match. A route that AppPages does not
// know gives an empty QUrl, so a caller has to expect one.
QUrl ConnectedScreen::view() const
{
    for (const AppPages::Route &known : AppPages::routes()) {
        if (known.path == route)
            return known.view;
    }
    return {};
}

const QList<ConnectedScreen> &screenRegistry()
{
    using P = ConnectedScreen::Placement;
    using R = ConnectedScreen::Refresh;
    // The lambda runs once, on the first call, and lets the children be attached before the list
    // becomes const. Callers may keep the reference, since the list lives until the program ends.
    static const QList<ConnectedScreen> registry = [] {
        QList<ConnectedScreen> all{
            entry(P::Top, "home", "Home", "/home-page", "HomePageController", R::Redisplay, "home"),
            entry(P::Top, "registerEnquiry", "New Patients", "/pre-register", "PreRegisterController", R::Reload,
                  "address_book"),
            entry(P::Top, "outerReception", "Outer Reception", "/outer-reception", "OuterReceptionController",
                  R::Reload, "ticket"),
            entry(P::Top, "caseAllocation", "Case Allocation", "/case-allocation", "CaseAllocationController",
                  R::Reload, "clipboard_person"),
            entry(P::Top, "videography", "Videography", "/videography", "VideographyController", R::Reload,
                  "videocam"),
            entry(P::Side, "caseAllocated", "Case Allocated", "/case-allocated", "CaseAllocatedController",
                  R::Reload, "clipboard_check"),
            entry(P::Side, "searchOldToken", "Search", "/search-old-token", "SearchOldTokenController", R::Reload,
                  "search"),
            entry(P::Side, "SearchAll", "Pharmacy Search", "/search-all", "SearchAllController", R::Reload,
                  "find_in_page"),
            entry(P::Side, "followUp", "Follow Up", "/follow-up", "FollowUpController", R::Reload, "calendar"),
            entry(P::Side, "repeatMedicine", "Repeat Medicine", "/repeat-medicine", "RepeatMedicineController",
                  R::Reload, "repeat"),
            entry(P::Side, "pharmacyWindow1", "Windows 1", "/pharmacy-window1", "PharmacyWindow1Controller",
                  R::Reload, "pharmacy"),
            entry(P::Side, "pharmacyWindow2", "Windows 2", "/pharmacy-window2", "PharmacyWindow2Controller",
                  R::Reload, "pharmacy"),
            entry(P::Side, "pharmacyWindow3", "Windows 3", "/pharmacy-window3", "PharmacyWindow3Controller",
                  R::Reload, "pharmacy"),
            entry(P::Side, "folderCases", "Cases in Folder", "/folder-cases", "FolderCasesController", R::Reload,
                  "folder"),
            entry(P::Side, "oldTokened", " Old Tokened", "/old-tokened", "OldTokenedController", R::Reload,
                  "history"),
            entry(P::Side, "feedback", " Feedback", "/feedbacks", "FeedbacksController", R::Reload, "feedback"),
            entry(P::Side, "allPrescribed", " All Prescribed", "/all-prescribed", "AllPrescribedController",
                  R::Reload, "receipt"),
            entry(P::Side, "liveWaiting", " Hall Waiting", "/live-waiting", "LiveWaitingController", R::Reload,
                  "groups"),
            entry(P::Side, "resetNew", " Camp Config.", "/reset-new", "ResetNewController", R::None, "tune"),
            entry(P::Side, "master", "Master", "", "", R::None, "settings"),
        };
        // Relies on "master" being the last entry above. An entry added after it would receive
        // these children instead, so new side entries belong before it.
        all.last().children = {
            entry(P::Sub, "doctor", "Case Taker", "/doctor", "DoctorController", R::Reload, "person"),
            entry(P::Sub, "prescriber", "Prescriber", "/prescriber", "PrescriberController", R::Reload, "hospital"),
            entry(P::Sub, "medicineDistance", "Medicine & Distance", "/medicine-distance",
                  "MedicineDistanceController", R::Reload, "pill"),
            entry(P::Sub, "loginControls", "Login Controls", "/login-controls", "LoginControlsController",
                  R::Reload, "key"),
        };
        return all;
    }();
    return registry;
}

QUrl lockedIcon() { return icon("lock_off"); }

// A key that is absent means allowed; a key that is present must hold the boolean true. With
// {"feedback": false} the feedback screen is closed and "home" stays open. A null or the number 1
// closes a screen too, because isTrue() accepts nothing but the boolean. Keys are matched with
// their case, as in "SearchAll".
bool mayOpen(const QCborMap &pageControls, const QString &screenKey)
{
    const QCborValue value = pageControls.value(screenKey);
    return value.isUndefined() || value.isTrue();
}

// Keeps the registry's order within both menus. With {"doctor": false} the "master" entry stays
// with its three other children; with {"master": false} the entry goes and takes its children
// along, even those whose own keys are allowed.
DashboardMenus filterMenus(const QList<ConnectedScreen> &registry, const QCborMap &pageControls)
{
    DashboardMenus menus;
    for (const ConnectedScreen &screen : registry) {
        QList<ConnectedScreen> children;
        // Goes one level deep: a child is copied with an empty child list, so anything nested
        // below it would be lost.
        for (const ConnectedScreen &child : screen.children) {
            if (mayOpen(pageControls, child.screenKey))
                children.append(menuCopy(child, true, {}));
        }
        if (screen.placement == ConnectedScreen::Placement::Top) {
            // A Top entry always keeps its tab, locked when its screen may not be opened.
            menus.top.append(menuCopy(screen, mayOpen(pageControls, screen.screenKey), std::move(children)));
        } else if (mayOpen(pageControls, screen.screenKey)) {
            // Reached by every placement other than Top. Unlike a Top entry, one that may not be
            // opened is left out instead of being shown locked.
            menus.side.append(menuCopy(screen, true, std::move(children)));
        }
    }
    return menus;
}
