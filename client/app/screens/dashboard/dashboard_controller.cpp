#include "screens/dashboard/dashboard_controller.h"

#include "navigation/app_navigator.h"
#include "navigation/main_binding.h"
#include "navigation/route_paths.h"
#include "network/basic_api_provider.h"
#include "notices/notice_center.h"
#include "notices/user_delays.h"
#include "records/date_time_handler.h"
#include "screens/dashboard/notify_types.h"
#include "session/session.h"
#include "storage/common_utils.h"
#include "theme/app_responsive.h"

#include <QDate>

namespace {

const QString showDesktopSideBarKey = QStringLiteral("showDesktopSideBar");

QVariantMap menuRow(const ConnectedScreen &screen)
{
    QVariantList children;
    for (const ConnectedScreen &child : screen.children)
        children.append(menuRow(child));
    return {{QStringLiteral("screenKey"), screen.screenKey},
            {QStringLiteral("title"), screen.title},
            {QStringLiteral("icon"), screen.icon},
            {QStringLiteral("hasScreen"), screen.hasScreen()},
            {QStringLiteral("children"), children}};
}

// A notification type stored in activityControls; anything but a whole number means none.
int notifyType(const QCborMap &activityControls, const char *key)
{
    const QCborValue value = activityControls.value(QLatin1String(key));
    return value.isInteger() ? int(value.toInteger()) : 0;
}

} // namespace

DashboardController::DashboardController(QObject *parent)
    : BaseController(parent),
      m_sideBarTab1(new SideBarTab(0, QStringLiteral("Notify 1"), this)),
      m_sideBarTab2(new SideBarTab(1, QStringLiteral("Notify 2"), this)),
      m_profile(new DashboardProfile(this))
{
    m_warningDelay.setParent(this);
    m_warningDelay.setObjectName(QStringLiteral("warningDelay"));
    m_warningDelay.setSingleShot(true);
    connect(&m_warningDelay, &QTimer::timeout, this, &DashboardController::showFirstWarning);
    for (SideBarTab *tab : {m_sideBarTab1, m_sideBarTab2}) {
        connect(tab, &ListTab::unreadable, this, [](const QString &error) {
            NoticeCenter::instance().myMaterialBanner(error, QStringLiteral("error"));
        });
    }
}

void DashboardController::onInit()
{
    m_lastSyncDate = DateTimeHandler::myTodayDate();
    setMenuLoading(true);
    show(screenRegistry().constFirst());
    m_sideTabCount = 0;
    m_sideTabIndex = 0;

    const Session *session = &Session::instance();
    connect(session, &Session::prepareMenuRequested, this, &DashboardController::prepareMenu);
    connect(session, &Session::dashboardResetRequested, this, &DashboardController::logOutHelper);
}

void DashboardController::onClose()
{
    delete std::exchange(m_syncTimer, nullptr);
    m_warningDelay.stop();
}

void DashboardController::prepareMenu()
{
    const std::optional<SingleStaffInfo> &staff = Session::instance().staff();
    if (!staff)
        return;
    DashboardMenus menus = filterMenus(screenRegistry(), staff->accessLevel.pageControls);
    m_topMenu = std::move(menus.top);
    m_sideMenu = std::move(menus.side);

    m_showDesktopSideBar = CommonUtils::getStyleStorage(showDesktopSideBarKey).toBool();
    emit showDesktopSideBarChanged();

    // A fresh tab bar starts on its first tab.
    m_mainTabIndex = -1;
    setMainTabIndex(0);

    // One refresh timer, whatever number of times the menu is prepared.
    delete std::exchange(m_syncTimer, new QTimer(this));
    m_syncTimer->setObjectName(QStringLiteral("syncTimer"));
    m_syncTimer->setInterval(syncIntervalMs);
    connect(m_syncTimer, &QTimer::timeout, this, &DashboardController::syncTick);
    m_syncTimer->start();

    ConnectedScreen &first = m_topMenu.first();
    first.isOpened = true;
    // A member who may not open the first screen does not get to see it.
    if (!first.isAllowed && m_currentScreenKey == first.screenKey)
        showNothing();
    emit menusChanged();
    setMenuLoading(false);
    showWarningPop();
}

void DashboardController::topBottomSelected(int index)
{
    if (index < 0 || index >= m_topMenu.size())
        return;
    setMainTabIndex(index);
    setSelectedSideKey({});
    ConnectedScreen &screen = m_topMenu[index];
    if (!screen.isAllowed)
        return;
    const bool wasShown = m_currentScreenKey == screen.screenKey;
    show(screen);
    openOrRefresh(screen, wasShown);
}

void DashboardController::sideMenuSelected(const QString &screenKey)
{
    ConnectedScreen *screen = sideEntry(screenKey);
    if (!screen || !screen->hasScreen())
        return;
    setSelectedSideKey(screen->screenKey);
    const bool wasShown = m_currentScreenKey == screen->screenKey;
    show(*screen);
    if (!AppResponsive::instance().isDesktop())
        setLeftDrawerOpen(false);
    setMainTabIndex(0);
    openOrRefresh(*screen, wasShown);
}

void DashboardController::menuButtonPressed()
{
    if (AppResponsive::instance().isDesktop())
        changeValue();
    else
        openMainLeftDrawer();
}

void DashboardController::changeValue()
{
    m_showDesktopSideBar = !m_showDesktopSideBar;
    CommonUtils::setStyleStorage(showDesktopSideBarKey, m_showDesktopSideBar);
    emit showDesktopSideBarChanged();
}

void DashboardController::openMainLeftDrawer() { setLeftDrawerOpen(true); }

void DashboardController::openMainEndDrawer(const QString &mode)
{
    if (m_endDrawerMode != mode) {
        m_endDrawerMode = mode;
        emit endDrawerModeChanged();
    }
    if (mode == QLatin1String("notify"))
        prepareSidePanel();
    emit sidePanelChanged();
    setEndDrawerOpen(true);
}

void DashboardController::showWarningPop()
{
    // One message at a time: a pop already waiting or on screen brings the next one itself.
    if (Session::instance().warningQueue().isEmpty() || m_warningDelay.isActive() || m_warningShown)
        return;
    m_warningDelay.start(UserDelays::ms(warningDelayMs));
}

void DashboardController::showFirstWarning()
{
    const QVariantList queue = Session::instance().warningQueue();
    if (queue.isEmpty())
        return;
    m_warningShown = true;
    NoticeCenter::instance().showMessageDialog(QStringLiteral("ACTION REQUIRED"),
                                               queue.constFirst().toMap().value(QStringLiteral("message")).toString(),
                                               QStringLiteral("Okay"), [this] {
                                                   m_warningShown = false;
                                                   Session::instance().removeFirstWarning();
                                                   showWarningPop();
                                               });
}

void DashboardController::logOutHelper()
{
    if (m_mainTabIndex >= 0)
        setMainTabIndex(0);
    setSelectedSideKey({});
    if (!m_topMenu.isEmpty())
        show(m_topMenu.constFirst());
    setLeftDrawerOpen(false);
    setEndDrawerOpen(false);
}

void DashboardController::reloadApplication()
{
    ConfirmRequest request;
    request.confirmLabel = QStringLiteral("Reload Application");
    NoticeCenter::instance().confirm(request, [this] {
        logOutHelper();
        AppNavigator::instance().offAllNamed(RoutePath::splash);
    });
}

void DashboardController::callSupport()
{
    const Result<AppSettings> &settings = BasicApiProvider::instance().settings();
    const QString number = settings ? settings.value().supportNumber : QString();
    if (number.isEmpty()) {
        NoticeCenter::instance().myMaterialBanner(
            QStringLiteral("No support number is set for this installation (supportNumber)"),
            QStringLiteral("warning"));
        return;
    }
    NoticeCenter::instance().makePhoneCall(number);
}

void DashboardController::logout() { Session::instance().serverLogoutAction(); }

void DashboardController::fetchDataSideBarTab1() { m_sideBarTab1->fetch(); }

void DashboardController::fetchDataSideBarTab2() { m_sideBarTab2->fetch(); }

void DashboardController::sideTabSelected(int index)
{
    if (index < 0 || index >= m_sideTabCount)
        return;
    m_sideTabIndex = index;
    emit sidePanelChanged();
    if (index == 0)
        fetchDataSideBarTab1();
    else
        fetchDataSideBarTab2();
}

void DashboardController::openPrintBatch(int tabIndex, int row)
{
    SideBarTab *tab = tabIndex == 0 ? m_sideBarTab1 : m_sideBarTab2;
    const QString batchId = tab->printFlag() ? tab->rowId(row) : QString();
    if (batchId.isEmpty())
        return;
    // The drawer would stay above the print screen otherwise.
    setEndDrawerOpen(false);
    AppNavigator::instance().toNamed(
        RoutePath::print,
        {{QStringLiteral("selectedType"), QStringLiteral("medicineSlip")}, {QStringLiteral("batchId"), batchId}});
}

void DashboardController::prepareSidePanel()
{
    const std::optional<SingleStaffInfo> &staff = Session::instance().staff();
    const QCborMap activity = staff ? staff->accessLevel.activityControls : QCborMap();
    const int first = notifyType(activity, "notify1");
    const int second = notifyType(activity, "notify2");

    // The lists fill the tabs in order, so a member with only "notify2" still sees it, in the first
    // tab. The own prescriber filter belongs to "notify1" wherever it shows.
    struct List
    {
        int type;
        QCborArray filter;
    };
    QList<List> lists;
    if (NotificationHelper::hasList(first))
        lists.append(List{first, Session::instance().ownPrescriberFilter()});
    if (NotificationHelper::hasList(second))
        lists.append(List{second, QCborArray()});

    m_sideTabCount = int(lists.size());
    m_sideTabIndex = 0;
    if (!lists.isEmpty()) {
        m_sideBarTab1->configure(lists[0].type, lists[0].filter);
        fetchDataSideBarTab1();
    }
    if (lists.size() > 1)
        m_sideBarTab2->configure(lists[1].type, lists[1].filter);
}

void DashboardController::syncTick()
{
    const QString today = DateTimeHandler::myTodayDate();
    if (today == m_lastSyncDate)
        return showWarningPop();
    m_lastSyncDate = today;
    emit lastSyncDateChanged();
    Session::instance().fetchBackgroundRecords().then(this, [this](bool) { showWarningPop(); });
}

QVariantList DashboardController::topMenu() const
{
    QVariantList rows;
    for (const ConnectedScreen &screen : m_topMenu) {
        QVariantMap row = menuRow(screen);
        row.insert(QStringLiteral("isAllowed"), screen.isAllowed);
        // The icon tab bar shows a crossed-out lock for a screen the member may not open.
        row.insert(QStringLiteral("icon"), screen.isAllowed ? screen.icon : lockedIcon());
        rows.append(row);
    }
    return rows;
}

QVariantList DashboardController::sideMenu() const
{
    QVariantList rows;
    for (const ConnectedScreen &screen : m_sideMenu)
        rows.append(menuRow(screen));
    return rows;
}

void DashboardController::setLeftDrawerOpen(bool open)
{
    if (m_leftDrawerOpen == open)
        return;
    m_leftDrawerOpen = open;
    emit leftDrawerOpenChanged();
}

void DashboardController::setEndDrawerOpen(bool open)
{
    if (m_endDrawerOpen == open)
        return;
    m_endDrawerOpen = open;
    emit endDrawerOpenChanged();
}

QString DashboardController::badgeDay() const { return QDate::currentDate().toString(QStringLiteral("dd")); }

QString DashboardController::badgeMonthYear() const
{
    const QString today = DateTimeHandler::myTodayDate();
    return DateTimeHandler::myNowOnlyMonthForUser(today) + QStringLiteral(" - ") +
        DateTimeHandler::myNowOnlyYearForUser(today);
}

void DashboardController::setMenuLoading(bool loading)
{
    if (m_menuLoading == loading)
        return;
    m_menuLoading = loading;
    emit menuLoadingChanged();
}

void DashboardController::setMainTabIndex(int index)
{
    if (m_mainTabIndex == index)
        return;
    m_mainTabIndex = index;
    emit mainTabIndexChanged();
}

void DashboardController::setSelectedSideKey(const QString &key)
{
    if (m_selectedSideKey == key)
        return;
    m_selectedSideKey = key;
    emit selectedSideKeyChanged();
}

void DashboardController::show(const ConnectedScreen &screen)
{
    m_currentScreen = screen.view();
    m_currentScreenKey = screen.screenKey;
    m_currentScreenPath = screen.route;
    emit currentScreenChanged();
}

void DashboardController::showNothing()
{
    m_currentScreen.clear();
    m_currentScreenKey.clear();
    m_currentScreenPath.clear();
    emit currentScreenChanged();
}

void DashboardController::openOrRefresh(ConnectedScreen &screen, bool wasShown)
{
    // Only a screen that stayed on display is refreshed: one shown anew has a fresh view and
    // controller that load by themselves, and a refresh on top would load twice.
    if (screen.isOpened && wasShown)
        refresh(screen);
    screen.isOpened = true;
}

void DashboardController::refresh(const ConnectedScreen &screen)
{
    BaseController *controller = MainBinding::instance().existing(screen.controllerName);
    if (!controller)
        return;
    switch (screen.refreshAction) {
    case ConnectedScreen::Refresh::None: return;
    case ConnectedScreen::Refresh::Reload: return controller->refresh(QStringLiteral("topTabBar"));
    case ConnectedScreen::Refresh::Redisplay: return controller->refresh(QStringLiteral("redisplay"));
    }
}

ConnectedScreen *DashboardController::sideEntry(const QString &screenKey)
{
    for (ConnectedScreen &screen : m_sideMenu) {
        if (screen.screenKey == screenKey)
            return &screen;
        for (ConnectedScreen &child : screen.children) {
            if (child.screenKey == screenKey)
                return &child;
        }
    }
    return nullptr;
}
