/*
 * Wires the dashboard's parts together and passes the session's events on to them. onInit() puts
 * the parts in their starting state and begins listening to the session; prepareMenu() then builds
 * the menus and starts the timer once a staff record is there. The controller itself holds only
 * the end drawer's mode and open state, and its parts are child objects that Qt deletes with it.
 */
#include "screens/dashboard/dashboard_controller.h"

#include "navigation/app_navigator.h"
#include "navigation/route_paths.h"
#include "notices/notice_center.h"
#include "screens/dashboard/support_call.h"
#include "session/session.h"

DashboardController::DashboardController(Session &session, QObject *parent)
    : BaseController(parent),
      m_session(session),
      m_menu(new DashboardMenu(this)),
      m_sidePanel(new DashboardSidePanel(session, this)),
      m_profile(new DashboardProfile(session, this)),
      m_sync(new DashboardSync(session, this)),
      m_warnings(new DashboardWarnings(session, this))
{
    // showsSidePanel depends on the panel's tab count, so a change there must be announced as a
    // drawer change.
    connect(m_sidePanel, &DashboardSidePanel::changed, this, &DashboardController::endDrawerChanged);
    // The drawer would stay above the print screen otherwise.
    connect(m_sidePanel, &DashboardSidePanel::leavingForPrint, this, [this] { setEndDrawerOpen(false); });
    connect(m_sync, &DashboardSync::ticked, this, &DashboardController::showWarningPop);
}

void DashboardController::onInit()
{
    m_sync->reset();
    m_menu->start();
    m_sidePanel->clear();
    connect(&m_session, &Session::prepareMenuRequested, this, &DashboardController::prepareMenu);
    connect(&m_session, &Session::dashboardResetRequested, this, &DashboardController::logOutHelper);
}

void DashboardController::onClose()
{
    m_sync->stop();
    m_warnings->stop();
}

void DashboardController::prepareMenu()
{
    const std::optional<SingleStaffInfo> &staff = m_session.staff();
    if (!staff)
        return;
    // One refresh timer, whatever number of times the menu is prepared.
    m_sync->start();
    m_menu->prepare(staff->accessLevel.pageControls);
    showWarningPop();
}

void DashboardController::openMainEndDrawer(const QString &mode)
{
    m_endDrawerMode = mode;
    if (mode == QLatin1String("notify"))
        m_sidePanel->prepare();
    // The mode and the panel's tabs are settled before the drawer opens; when it is already open,
    // this signal alone switches its content.
    emit endDrawerChanged();
    setEndDrawerOpen(true);
}

void DashboardController::showWarningPop() { m_warnings->showWarningPop(); }

void DashboardController::logOutHelper()
{
    m_menu->backToFirst();
    setEndDrawerOpen(false);
}

void DashboardController::reloadApplication()
{
    ConfirmRequest request;
    request.confirmLabel = QStringLiteral("Reload Application");
    // The reset and the new load sit in the callback, so nothing changes unless confirm() runs it.
    NoticeCenter::instance().confirm(request, [this] {
        logOutHelper();
        // As a fresh start: the staff record and its access level are read again, so a level
        // changed meanwhile brings its own menus.
        m_session.fetchInitData();
        AppNavigator::instance().offAllNamed(RoutePath::splash);
    });
}

void DashboardController::callSupport() { SupportCall::dial(); }

void DashboardController::logout() { m_session.serverLogoutAction(); }

void DashboardController::setEndDrawerOpen(bool open)
{
    if (m_endDrawerOpen == open)
        return;
    m_endDrawerOpen = open;
    emit endDrawerOpenChanged();
}
