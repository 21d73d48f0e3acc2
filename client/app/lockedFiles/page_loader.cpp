/*
 * Runs the page cycle of a list tab: empty it, request a page, then put the reply into its rows
 * and paging state. resetThenFetchNewData() resets an idle tab and asks the controller to fetch;
 * fetchBodyData() sends a document and passes a successful reply to preparePageData(). The loading
 * flag ties these steps together.
 */
#include "page_loader.h"

#include "common_tabs_handler.h"
#include "notice_center.h"

#include <QPointer>

namespace PageLoader {

void fetchBodyData(ListPageController &controller, int tab, const QJsonObject &document, const QString &useApi)
{
    controller.changeTab(tab, [&document](ListTab &state) {
        state.loading = true;
        state.query = document;
    });
    // The controller may be destroyed before the reply arrives; the pointer then reads as null and
    // the reply is dropped.
    const QPointer<ListPageController> alive(&controller);
    BasicApiProvider::instance()
        .jsonApi(useApi, "POST", document, true)
        .then(&controller, [alive, tab](const Result<ApiReply> &reply) {
            if (!alive)
                return;
            // A failed request has been reported by the server client; a reply that cannot be read
            // has not, so it is reported here.
            if (reply) {
                if (const Result<void> added = preparePageData(*alive, tab, reply.value()); !added)
                    NoticeCenter::instance().myMaterialBanner(added.error(), QStringLiteral("error"));
            }
            // Reached after success, a failed request and an unreadable reply alike; a flag left
            // set would make resetThenFetchNewData() refuse the tab.
            alive->changeTab(tab, [](ListTab &state) { state.loading = false; });
        });
}

void preparePageVariables(ListPageController &controller, int tab)
{
    controller.tab(tab).rows->clear();
    controller.changeTab(tab, [](ListTab &state) {
        state.usePage = 1;
        state.moreData = true;
        state.loading = true;
    });
}

bool resetThenFetchNewData(ListPageController &controller, int tab, const QString &reason)
{
    // Tested before preparePageVariables(), which sets the flag itself.
    if (controller.tab(tab).loading)
        return false;
    preparePageVariables(controller, tab);
    controller.fetchDataTab(tab, reason);
    return true;
}

Result<void> preparePageData(ListPageController &controller, int tab, const ApiReply &reply)
{
    const QJsonObject data = reply.body.toObject().value(QStringLiteral("data")).toObject();
    const QJsonValue hasNextPage = data.value(QStringLiteral("hasNextPage"));
    if (!hasNextPage.isBool())
        return Result<void>::fail(QStringLiteral("The server's page reply does not say whether more pages follow."));
    const QJsonValue nextPage = data.value(QStringLiteral("nextPage"));
    const int next = nextPage.toInt(0);
    // A missing, textual or fractional page number reads as 0 and is refused when more pages are
    // promised; without more pages it may be absent.
    if (hasNextPage.toBool() && (next < 1 || nextPage.toDouble() != next))
        return Result<void>::fail(QStringLiteral("The server's page reply does not say which page follows."));

    const ListTab &state = controller.tab(tab);
    const Result<PendingRows> records = state.reader(reply);
    if (!records)
        return Result<void>::fail(records.error());
    // The rows change only now, after paging keys and records have both been read, so a failure
    // above leaves the tab untouched.
    records.value()(*state.rows);
    controller.changeTab(tab, [&hasNextPage, next](ListTab &changed) {
        changed.moreData = hasNextPage.toBool();
        if (changed.moreData)
            changed.usePage = next;
    });
    return Result<void>::ok();
}

} // namespace PageLoader
