#pragma once

#include "navigation/base_controller.h"
#include "screens/dashboard/dashboard_menu.h"
#include "screens/dashboard/dashboard_profile.h"
#include "screens/dashboard/dashboard_side_panel.h"
#include "screens/dashboard/dashboard_sync.h"
#include "screens/dashboard/dashboard_warnings.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

class Session;

// The dashboard: after login the whole client lives on its route. Its parts are the menus with the
// screen they show in the body, the side panel and the profile card of the end drawer, the 4-hour
// background refresh and the "ACTION REQUIRED" dialog. This coordinator starts them from the
// session's loads, decides what the end drawer shows, and carries the buttons that end or restart
// the session. Permanent: it lives for the whole run.
class DashboardController : public BaseController
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("A screen's controller is made by its route")
    Q_PROPERTY(DashboardMenu *menu READ menu CONSTANT)
    Q_PROPERTY(DashboardSidePanel *sidePanel READ sidePanel CONSTANT)
    Q_PROPERTY(DashboardProfile *profile READ profile CONSTANT)
    Q_PROPERTY(DashboardSync *sync READ sync CONSTANT)
    Q_PROPERTY(QString endDrawerMode READ endDrawerMode NOTIFY endDrawerChanged)
    Q_PROPERTY(bool endDrawerOpen READ endDrawerOpen WRITE setEndDrawerOpen NOTIFY endDrawerOpenChanged)
    Q_PROPERTY(bool showsSidePanel READ showsSidePanel NOTIFY endDrawerChanged)

public:
    explicit DashboardController(Session &session, QObject *parent = nullptr);

    void onInit() override;
    void onClose() override;

    // Builds the menus for the logged-in member; nothing happens while no member is loaded.
    Q_INVOKABLE void prepareMenu();
    // "setting" shows the profile card, "notify" the side panel (the profile card when the member
    // has no list).
    Q_INVOKABLE void openMainEndDrawer(const QString &mode);
    // Shows the first queued server message 6 seconds from now, if one is still queued then.
    Q_INVOKABLE void showWarningPop();
    // Back to the first screen with both drawers closed, as after a logout.
    Q_INVOKABLE void logOutHelper();

    // The buttons under the side menu and the profile card's logout row.
    Q_INVOKABLE void reloadApplication();
    Q_INVOKABLE void callSupport();
    Q_INVOKABLE void logout();

    DashboardMenu *menu() const { return m_menu; }
    DashboardSidePanel *sidePanel() const { return m_sidePanel; }
    DashboardProfile *profile() const { return m_profile; }
    DashboardSync *sync() const { return m_sync; }
    QString endDrawerMode() const { return m_endDrawerMode; }
    bool endDrawerOpen() const { return m_endDrawerOpen; }
    void setEndDrawerOpen(bool open);
    bool showsSidePanel() const
    {
        return m_endDrawerMode == QLatin1String("notify") && m_sidePanel->sideTabCount() > 0;
    }

signals:
    void endDrawerChanged();
    void endDrawerOpenChanged();

private:
    Session &m_session;
    DashboardMenu *m_menu = nullptr;
    DashboardSidePanel *m_sidePanel = nullptr;
    DashboardProfile *m_profile = nullptr;
    DashboardSync *m_sync = nullptr;
    DashboardWarnings *m_warnings = nullptr;
    QString m_endDrawerMode = QStringLiteral("setting");
    bool m_endDrawerOpen = false;
};
