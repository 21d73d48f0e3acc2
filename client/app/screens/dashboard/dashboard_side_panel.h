#pragma once

#include "screens/dashboard/side_bar_tab.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

class Session;

// The end drawer's side panel: one or two tabs of recent patients or print batches, chosen by the
// notification types of the member's access level. A print batch row opens its documents on the
// print screen.
class DashboardSidePanel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The dashboard makes its side panel")
    Q_PROPERTY(int sideTabCount READ sideTabCount NOTIFY changed)
    Q_PROPERTY(int sideTabIndex READ sideTabIndex NOTIFY changed)
    Q_PROPERTY(SideBarTab *sideBarTab1 READ sideBarTab1 CONSTANT)
    Q_PROPERTY(SideBarTab *sideBarTab2 READ sideBarTab2 CONSTANT)

public:
    DashboardSidePanel(const Session &session, QObject *parent);

    // No tab until the panel is first prepared.
    void clear();
    // The tabs of the logged-in member's lists, the first fetched.
    void prepare();

    Q_INVOKABLE void fetchDataSideBarTab1();
    Q_INVOKABLE void fetchDataSideBarTab2();
    // A tab was tapped: it shows that tab and fetches it again.
    Q_INVOKABLE void sideTabSelected(int index);
    // A print batch row of a tab was tapped: its documents open on the print screen.
    Q_INVOKABLE void openPrintBatch(int tabIndex, int row);

    int sideTabCount() const { return m_sideTabCount; }
    int sideTabIndex() const { return m_sideTabIndex; }
    SideBarTab *sideBarTab1() const { return m_sideBarTab1; }
    SideBarTab *sideBarTab2() const { return m_sideBarTab2; }

signals:
    void changed();
    // The print screen is about to open over the dashboard.
    void leavingForPrint();

private:
    const Session &m_session;
    int m_sideTabCount = 0;
    int m_sideTabIndex = 0;
    SideBarTab *m_sideBarTab1 = nullptr;
    SideBarTab *m_sideBarTab2 = nullptr;
};
