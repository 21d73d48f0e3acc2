#pragma once

#include "navigation/base_controller.h"
#include "screens/dashboard/connected_screen.h"
#include "screens/dashboard/dashboard_profile.h"
#include "screens/dashboard/side_bar_tab.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QTimer>
#include <QUrl>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

// The dashboard: after login the whole client lives on its route. It shows one screen of the
// registry in its body, chosen from the icon tab bar (Top entries) or the side menu (Side entries,
// the "master" group with its Sub entries), filtered by the member's page access. It also owns the
// two drawers (side menu; profile card or side panel), the 4-hour background refresh and the
// "ACTION REQUIRED" dialog of queued server messages. Permanent: it lives for the whole run.
class DashboardController : public BaseController
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("A screen's controller is made by its route")
    Q_PROPERTY(bool menuLoading READ menuLoading NOTIFY menuLoadingChanged)
    Q_PROPERTY(QVariantList topMenu READ topMenu NOTIFY menusChanged)
    Q_PROPERTY(QVariantList sideMenu READ sideMenu NOTIFY menusChanged)
    Q_PROPERTY(int mainTabIndex READ mainTabIndex NOTIFY mainTabIndexChanged)
    Q_PROPERTY(QUrl currentScreen READ currentScreen NOTIFY currentScreenChanged)
    Q_PROPERTY(QString currentScreenKey READ currentScreenKey NOTIFY currentScreenChanged)
    // The route of the screen shown in the body; empty when it has no view in this build.
    Q_PROPERTY(QString currentScreenPath READ currentScreenPath NOTIFY currentScreenChanged)
    Q_PROPERTY(QString selectedSideKey READ selectedSideKey NOTIFY selectedSideKeyChanged)
    Q_PROPERTY(bool showDesktopSideBar READ showDesktopSideBar NOTIFY showDesktopSideBarChanged)
    Q_PROPERTY(QString lastSyncDate READ lastSyncDate NOTIFY lastSyncDateChanged)
    Q_PROPERTY(QString endDrawerMode READ endDrawerMode NOTIFY endDrawerModeChanged)
    Q_PROPERTY(bool leftDrawerOpen READ leftDrawerOpen WRITE setLeftDrawerOpen NOTIFY leftDrawerOpenChanged)
    Q_PROPERTY(bool endDrawerOpen READ endDrawerOpen WRITE setEndDrawerOpen NOTIFY endDrawerOpenChanged)
    Q_PROPERTY(int sideTabCount READ sideTabCount NOTIFY sidePanelChanged)
    Q_PROPERTY(int sideTabIndex READ sideTabIndex NOTIFY sidePanelChanged)
    Q_PROPERTY(SideBarTab *sideBarTab1 READ sideBarTab1 CONSTANT)
    Q_PROPERTY(SideBarTab *sideBarTab2 READ sideBarTab2 CONSTANT)
    Q_PROPERTY(bool showsSidePanel READ showsSidePanel NOTIFY sidePanelChanged)
    Q_PROPERTY(DashboardProfile *profile READ profile CONSTANT)
    Q_PROPERTY(QString badgeDay READ badgeDay NOTIFY lastSyncDateChanged)
    Q_PROPERTY(QString badgeMonthYear READ badgeMonthYear NOTIFY lastSyncDateChanged)
    Q_PROPERTY(int zoomAnimationMs READ zoomAnimationMs CONSTANT)

public:
    static constexpr int syncIntervalMs = 4 * 60 * 60 * 1000;
    static constexpr int warningDelayMs = 6000;

    explicit DashboardController(QObject *parent = nullptr);

    void onInit() override;
    void onClose() override;

    // Builds the menus for the logged-in member; nothing happens while no member is loaded.
    Q_INVOKABLE void prepareMenu();
    // A top tab was tapped.
    Q_INVOKABLE void topBottomSelected(int index);
    // A side menu row was chosen (a Side entry, or a Sub entry of the group).
    Q_INVOKABLE void sideMenuSelected(const QString &screenKey);
    // The application bar's menu button: hides or shows the side column on the desktop layout,
    // opens the side menu drawer on narrower ones.
    Q_INVOKABLE void menuButtonPressed();
    // Hides or shows the desktop side column and remembers the choice.
    Q_INVOKABLE void changeValue();
    Q_INVOKABLE void openMainLeftDrawer();
    // "setting" shows the profile card, "notify" the side panel (the profile card when the member
    // has no list).
    Q_INVOKABLE void openMainEndDrawer(const QString &mode);
    // Shows the first queued server message 6 seconds from now, if one is still queued then.
    Q_INVOKABLE void showWarningPop();
    // Back to the first screen, as after a logout.
    Q_INVOKABLE void logOutHelper();

    // The four buttons under the side menu and the profile card's logout row.
    Q_INVOKABLE void reloadApplication();
    Q_INVOKABLE void callSupport();
    Q_INVOKABLE void logout();

    // Side panel.
    Q_INVOKABLE void fetchDataSideBarTab1();
    Q_INVOKABLE void fetchDataSideBarTab2();
    // A tab of the side panel was tapped: it shows that tab and fetches it again.
    Q_INVOKABLE void sideTabSelected(int index);
    // A print batch row of a side panel tab was tapped: its documents open on the print screen.
    Q_INVOKABLE void openPrintBatch(int tabIndex, int row);

    bool menuLoading() const { return m_menuLoading; }
    QVariantList topMenu() const;
    QVariantList sideMenu() const;
    int mainTabIndex() const { return m_mainTabIndex; }
    QUrl currentScreen() const { return m_currentScreen; }
    QString currentScreenKey() const { return m_currentScreenKey; }
    QString currentScreenPath() const { return m_currentScreen.isEmpty() ? QString() : m_currentScreenPath; }
    QString selectedSideKey() const { return m_selectedSideKey; }
    bool showDesktopSideBar() const { return m_showDesktopSideBar; }
    QString lastSyncDate() const { return m_lastSyncDate; }
    QString endDrawerMode() const { return m_endDrawerMode; }
    bool leftDrawerOpen() const { return m_leftDrawerOpen; }
    void setLeftDrawerOpen(bool open);
    bool endDrawerOpen() const { return m_endDrawerOpen; }
    void setEndDrawerOpen(bool open);
    int sideTabCount() const { return m_sideTabCount; }
    int sideTabIndex() const { return m_sideTabIndex; }
    SideBarTab *sideBarTab1() const { return m_sideBarTab1; }
    SideBarTab *sideBarTab2() const { return m_sideBarTab2; }
    bool showsSidePanel() const { return m_endDrawerMode == QLatin1String("notify") && m_sideTabCount > 0; }
    DashboardProfile *profile() const { return m_profile; }
    QString badgeDay() const;
    QString badgeMonthYear() const;
    static int zoomAnimationMs() { return 200; }

    const QList<ConnectedScreen> &topMenuEntries() const { return m_topMenu; }
    const QList<ConnectedScreen> &sideMenuEntries() const { return m_sideMenu; }

signals:
    void menuLoadingChanged();
    void menusChanged();
    void mainTabIndexChanged();
    void currentScreenChanged();
    void selectedSideKeyChanged();
    void showDesktopSideBarChanged();
    void lastSyncDateChanged();
    void endDrawerModeChanged();
    void leftDrawerOpenChanged();
    void endDrawerOpenChanged();
    void sidePanelChanged();

private:
    void setMenuLoading(bool loading);
    void setMainTabIndex(int index);
    void setSelectedSideKey(const QString &key);
    void show(const ConnectedScreen &screen);
    void showNothing();
    // First choice marks the entry opened; a later one while it is shown runs its refresh action.
    void openOrRefresh(ConnectedScreen &screen, bool wasShown);
    static void refresh(const ConnectedScreen &screen);
    ConnectedScreen *sideEntry(const QString &screenKey);
    void prepareSidePanel();
    void syncTick();
    void showFirstWarning();

    bool m_menuLoading = true;
    QList<ConnectedScreen> m_topMenu;
    QList<ConnectedScreen> m_sideMenu;
    int m_mainTabIndex = -1; // -1 until the menu is prepared
    QUrl m_currentScreen;
    QString m_currentScreenKey;
    QString m_currentScreenPath;
    QString m_selectedSideKey;
    bool m_showDesktopSideBar = true;
    QString m_lastSyncDate;
    QString m_endDrawerMode = QStringLiteral("setting");
    bool m_leftDrawerOpen = false;
    bool m_endDrawerOpen = false;
    int m_sideTabCount = 0;
    int m_sideTabIndex = 0;
    SideBarTab *m_sideBarTab1 = nullptr;
    SideBarTab *m_sideBarTab2 = nullptr;
    DashboardProfile *m_profile = nullptr;
    QTimer *m_syncTimer = nullptr;
    QTimer m_warningDelay;
    bool m_warningShown = false;
};
