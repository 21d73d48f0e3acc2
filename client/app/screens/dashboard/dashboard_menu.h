#pragma once

#include "screens/dashboard/connected_screen.h"

#include <QCborMap>
#include <QList>
#include <QObject>
#include <QString>
#include <QUrl>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

// The dashboard's menus: the icon tab bar (Top entries) and the side menu (Side entries, the "master"
// group with its Sub entries), filtered by the member's page access, and the screen they put in the
// dashboard's body. The side menu shows as a column on the desktop layout and in the left drawer on
// narrower ones.
class DashboardMenu : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The dashboard makes its menu")
    Q_PROPERTY(bool loading READ loading NOTIFY loadingChanged)
    Q_PROPERTY(QVariantList topMenu READ topMenu NOTIFY menusChanged)
    Q_PROPERTY(QVariantList sideMenu READ sideMenu NOTIFY menusChanged)
    Q_PROPERTY(int mainTabIndex READ mainTabIndex NOTIFY mainTabIndexChanged)
    Q_PROPERTY(QUrl currentScreen READ currentScreen NOTIFY currentScreenChanged)
    Q_PROPERTY(QString currentScreenKey READ currentScreenKey NOTIFY currentScreenChanged)
    // The route of the screen shown in the body; empty when it has no view in this build.
    Q_PROPERTY(QString currentScreenPath READ currentScreenPath NOTIFY currentScreenChanged)
    Q_PROPERTY(QString selectedSideKey READ selectedSideKey NOTIFY selectedSideKeyChanged)
    Q_PROPERTY(bool showDesktopSideBar READ showDesktopSideBar NOTIFY showDesktopSideBarChanged)
    Q_PROPERTY(bool leftDrawerOpen READ leftDrawerOpen WRITE setLeftDrawerOpen NOTIFY leftDrawerOpenChanged)

public:
    explicit DashboardMenu(QObject *parent = nullptr);

    // Loading again, with the first screen of the registry in the body.
    void start();
    // The menus of a member whose access level carries `pageControls`, on the first tab.
    void prepare(const QCborMap &pageControls);
    // Back to the first screen, as after a logout; the left drawer closes.
    void backToFirst();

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

    bool loading() const { return m_loading; }
    QVariantList topMenu() const;
    QVariantList sideMenu() const;
    int mainTabIndex() const { return m_mainTabIndex; }
    QUrl currentScreen() const { return m_currentScreen; }
    QString currentScreenKey() const { return m_currentScreenKey; }
    QString currentScreenPath() const { return m_currentScreen.isEmpty() ? QString() : m_currentScreenPath; }
    QString selectedSideKey() const { return m_selectedSideKey; }
    bool showDesktopSideBar() const { return m_showDesktopSideBar; }
    bool leftDrawerOpen() const { return m_leftDrawerOpen; }
    void setLeftDrawerOpen(bool open);

    const QList<ConnectedScreen> &topMenuEntries() const { return m_topMenu; }
    const QList<ConnectedScreen> &sideMenuEntries() const { return m_sideMenu; }

signals:
    void loadingChanged();
    void menusChanged();
    void mainTabIndexChanged();
    void currentScreenChanged();
    void selectedSideKeyChanged();
    void showDesktopSideBarChanged();
    void leftDrawerOpenChanged();

private:
    void setLoading(bool loading);
    void setMainTabIndex(int index);
    void setSelectedSideKey(const QString &key);
    void show(const ConnectedScreen &screen);
    void showNothing();
    // First choice marks the entry opened; a later one while it is shown runs its refresh action.
    void openOrRefresh(ConnectedScreen &screen, bool wasShown);
    static void refresh(const ConnectedScreen &screen);
    ConnectedScreen *sideEntry(const QString &screenKey);

    bool m_loading = true;
    QList<ConnectedScreen> m_topMenu;
    QList<ConnectedScreen> m_sideMenu;
    int m_mainTabIndex = -1; // -1 until the menu is prepared
    QUrl m_currentScreen;
    QString m_currentScreenKey;
    QString m_currentScreenPath;
    QString m_selectedSideKey;
    bool m_showDesktopSideBar = true;
    bool m_leftDrawerOpen = false;
};
