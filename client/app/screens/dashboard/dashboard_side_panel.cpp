/*
 * Decides which notification lists the end drawer's tabs carry, loads them and opens a tapped
 * print batch. prepare() reads two type numbers from the member's access level, packs those that
 * have a list into the two fixed tab objects and fetches the first. The tab count guards the
 * selection, so prepare() has to run before a tab can be chosen.
 */
#include "screens/dashboard/dashboard_side_panel.h"

#include "navigation/app_navigator.h"
#include "navigation/route_paths.h"
#include "notices/notice_center.h"
#include "records/side_records.h"
#include "screens/dashboard/notify_types.h"
#include "screens/print/print_batches.h"
#include "session/session.h"

namespace {

// A notification type stored in activityControls; anything but a whole number means none.
int notifyType(const QCborMap &activityControls, const char *key)
{
    // A missing key yields an undefined value, which is no integer and so counts as 0.
    const QCborValue value = activityControls.value(QLatin1String(key));
    return value.isInteger() ? int(value.toInteger()) : 0;
}

} // namespace

DashboardSidePanel::DashboardSidePanel(const Session &session, QObject *parent)
    : QObject(parent),
      m_session(session),
      m_sideBarTab1(new SideBarTab(0, QStringLiteral("Notify 1"), this)),
      m_sideBarTab2(new SideBarTab(1, QStringLiteral("Notify 2"), this))
{
    for (SideBarTab *tab : {m_sideBarTab1, m_sideBarTab2}) {
        connect(tab, &ListTab::unreadable, this, [](const QString &error) {
            NoticeCenter::instance().myMaterialBanner(error, QStringLiteral("error"));
        });
    }
}

void DashboardSidePanel::clear()
{
    m_sideTabCount = 0;
    m_sideTabIndex = 0;
    emit changed();
}

void DashboardSidePanel::prepare()
{
    const std::optional<SingleStaffInfo> &staff = m_session.staff();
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
        lists.append(List{first, m_session.ownPrescriberFilter()});
    if (NotificationHelper::hasList(second))
        lists.append(List{second, QCborArray()});

    // If only "notify2" has a list, the count is 1 and lists[0] is that type with an empty filter.
    m_sideTabCount = int(lists.size());
    m_sideTabIndex = 0;
    if (!lists.isEmpty()) {
        m_sideBarTab1->configure(lists[0].type, lists[0].filter);
        fetchDataSideBarTab1();
    }
    // The second tab is only configured here; its rows are fetched once it is selected.
    if (lists.size() > 1)
        m_sideBarTab2->configure(lists[1].type, lists[1].filter);
    emit changed();
}

void DashboardSidePanel::fetchDataSideBarTab1() { m_sideBarTab1->fetch(); }

void DashboardSidePanel::fetchDataSideBarTab2() { m_sideBarTab2->fetch(); }

void DashboardSidePanel::sideTabSelected(int index)
{
    if (index < 0 || index >= m_sideTabCount)
        return;
    m_sideTabIndex = index;
    // The index is announced first, so the tab switches before its fetch begins.
    emit changed();
    if (index == 0)
        fetchDataSideBarTab1();
    else
        fetchDataSideBarTab2();
}

void DashboardSidePanel::openPrintBatch(int tabIndex, int row)
{
    SideBarTab *tab = tabIndex == 0 ? m_sideBarTab1 : m_sideBarTab2;
    // The rows are read as PrintBatch records further down, so the print flag has to be checked
    // first.
    const QString batchId = tab->printFlag() ? tab->rowId(row) : QString();
    if (batchId.isEmpty())
        return;
    // Directly connected slots run before the navigation below, which lets the drawer close first.
    emit leavingForPrint();
    AppNavigator::instance().toNamed(
        RoutePath::print,
        PrintBatches::printArguments(batchId, tab->rows()->records<PrintBatch>().at(row).printWindow));
}
