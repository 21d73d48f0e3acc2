/*
 * Keeps the tab bar, the side menu and the screen in the body in step with each other. start()
 * shows a first screen while loading, prepare() replaces both menus by the member's filtered ones,
 * and after that the two selection methods move the highlights, change the body and possibly
 * refresh. The entries live in two lists whose isOpened marks last until the next prepare(). QML
 * gets them as rows rebuilt at each read.
 */
#include "screens/dashboard/dashboard_menu.h"

#include "navigation/main_binding.h"
#include "storage/common_utils.h"
#include "theme/app_responsive.h"

namespace {

const QString showDesktopSideBarKey = QStringLiteral("showDesktopSideBar");

QVariantMap menuRow(const ConnectedScreen &screen)
{
    // Children go through the same function, so a group's row holds complete rows of its own; an
    // entry without children gets an empty list.
    QVariantList children;
    for (const ConnectedScreen &child : screen.children)
        children.append(menuRow(child));
    return {{QStringLiteral("screenKey"), screen.screenKey},
            {QStringLiteral("title"), screen.title},
            {QStringLiteral("icon"), screen.icon},
            {QStringLiteral("hasScreen"), screen.hasScreen()},
            {QStringLiteral("children"), children}};
}

} // namespace

DashboardMenu::DashboardMenu(QObject *parent) : QObject(parent) {}

void DashboardMenu::start()
{
    setLoading(true);
    // The registry must not be empty here; its sort puts Top entries first, so this is a tab
    // whenever the table has one.
    show(screenRegistry().constFirst());
}

void DashboardMenu::prepare(const QCborMap &pageControls)
{
    DashboardMenus menus = filterMenus(screenRegistry(), pageControls);
    m_topMenu = std::move(menus.top);
    m_sideMenu = std::move(menus.side);

    m_showDesktopSideBar = CommonUtils::getStyleStorage(showDesktopSideBarKey).toBool();
    emit showDesktopSideBarChanged();

    // A fresh tab bar starts on its first tab.
    m_mainTabIndex = -1;
    // Coming from -1, the setter signals even if the index was 0 before.
    setMainTabIndex(0);

    // filterMenus() keeps locked Top entries, so this list is empty only if the table has no Top
    // row, a case first() does not allow.
    ConnectedScreen &first = m_topMenu.first();
    // After start() this screen already stands in the body, so the next tap on its tab counts as a
    // repeat and may refresh.
    first.isOpened = true;
    // A member who may not open the first screen does not get to see it.
    if (!first.isAllowed && m_currentScreenKey == first.screenKey)
        showNothing();
    emit menusChanged();
    setLoading(false);
}

void DashboardMenu::backToFirst()
{
    // Before prepare() the index stays at -1 and there are no entries to return to.
    if (m_mainTabIndex >= 0)
        setMainTabIndex(0);
    setSelectedSideKey({});
    if (!m_topMenu.isEmpty())
        show(m_topMenu.constFirst());
    setLeftDrawerOpen(false);
}

void DashboardMenu::topBottomSelected(int index)
{
    if (index < 0 || index >= m_topMenu.size())
        return;
    // The tab is highlighted even for a locked entry; the body then keeps its former screen.
    setMainTabIndex(index);
    setSelectedSideKey({});
    ConnectedScreen &screen = m_topMenu[index];
    if (!screen.isAllowed)
        return;
    // Must be read before show(), which overwrites the key it is compared with.
    const bool wasShown = m_currentScreenKey == screen.screenKey;
    show(screen);
    openOrRefresh(screen, wasShown);
}

void DashboardMenu::sideMenuSelected(const QString &screenKey)
{
    ConnectedScreen *screen = sideEntry(screenKey);
    if (!screen || !screen->hasScreen())
        return;
    setSelectedSideKey(screen->screenKey);
    const bool wasShown = m_currentScreenKey == screen->screenKey;
    show(*screen);
    if (!AppResponsive::instance().isDesktop())
        setLeftDrawerOpen(false);
    // A side screen has no tab, so the bar rests on the first: with tab 2 shown, choosing a side
    // entry sets 0, and tapping tab 0 then shows its screen without a refresh.
    setMainTabIndex(0);
    openOrRefresh(*screen, wasShown);
}

void DashboardMenu::menuButtonPressed()
{
    if (AppResponsive::instance().isDesktop())
        changeValue();
    else
        openMainLeftDrawer();
}

void DashboardMenu::changeValue()
{
    m_showDesktopSideBar = !m_showDesktopSideBar;
    CommonUtils::setStyleStorage(showDesktopSideBarKey, m_showDesktopSideBar);
    emit showDesktopSideBarChanged();
}

void DashboardMenu::openMainLeftDrawer() { setLeftDrawerOpen(true); }

QVariantList DashboardMenu::topMenu() const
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

QVariantList DashboardMenu::sideMenu() const
{
    QVariantList rows;
    // The rows carry no isAllowed, since filterMenus() has already left out refused entries.
    for (const ConnectedScreen &screen : m_sideMenu)
        rows.append(menuRow(screen));
    return rows;
}

void DashboardMenu::setLeftDrawerOpen(bool open)
{
    if (m_leftDrawerOpen == open)
        return;
    m_leftDrawerOpen = open;
    emit leftDrawerOpenChanged();
}

void DashboardMenu::setLoading(bool loading)
{
    if (m_loading == loading)
        return;
    m_loading = loading;
    emit loadingChanged();
}

void DashboardMenu::setMainTabIndex(int index)
{
    if (m_mainTabIndex == index)
        return;
    m_mainTabIndex = index;
    emit mainTabIndexChanged();
}

void DashboardMenu::setSelectedSideKey(const QString &key)
{
    if (m_selectedSideKey == key)
        return;
    m_selectedSideKey = key;
    emit selectedSideKeyChanged();
}

void DashboardMenu::show(const ConnectedScreen &screen)
{
    m_currentScreen = screen.view();
    m_currentScreenKey = screen.screenKey;
    m_currentScreenPath = screen.route;
    // One signal after all three fields, so its handlers see them matching; it also fires when the
    // same screen is shown again.
    emit currentScreenChanged();
}

void DashboardMenu::showNothing()
{
    m_currentScreen.clear();
    m_currentScreenKey.clear();
    m_currentScreenPath.clear();
    emit currentScreenChanged();
}

void DashboardMenu::openOrRefresh(ConnectedScreen &screen, bool wasShown)
{
    // Only a screen that stayed on display is refreshed: one shown anew has a fresh view and
    // controller that load by themselves, and a refresh on top would load twice.
    if (screen.isOpened && wasShown)
        refresh(screen);
    screen.isOpened = true;
}

void DashboardMenu::refresh(const ConnectedScreen &screen)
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

ConnectedScreen *DashboardMenu::sideEntry(const QString &screenKey)
{
    // The pointer leads into m_sideMenu, so marks set through it persist, and it must not be kept
    // past the next prepare().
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
