/*
 * Sets up two list tabs over one endpoint and writes the request document for each of their pages.
 * onInit() gives each tab a base query with the hall limit already in its sort key. pageDocument()
 * later copies the shared keys from that query and adds the filter and paging its tab needs.
 */
#include "screens/liveWaiting/live_waiting_controller.h"

#include "records/side_records.h"
#include "session/session.h"

namespace {

QString text(const char *latin) { return QString::fromLatin1(latin); }

// The model names the list the server computes; the sort key carries the hall limit.
QCborMap baseQuery(const char *model, qint64 hallLimit)
{
    return {{text("useModel"), text(model)},
            {text("useWhere"), QCborMap{{text("status"), 1}}},
            {text("useSort"), QString::number(hallLimit)},
            {text("useLimit"), 1000},
            {text("useMessage"), text("Waiting Info")}};
}

} // namespace

LiveWaitingController::LiveWaitingController(QObject *parent) : ListPageController(parent) {}

void LiveWaitingController::onInit()
{
    const std::optional<BusinessInfo> &camp = Session::instance().businessInfoRecord();
    // Without a camp record the limit is 0, and the sort key goes out as the text "0".
    const qint64 hallLimit = camp ? camp->hallLimit : 0;
    static const std::pair<const char *, const char *> tabs[] = {{"Hall Counting", "MedicineInfo"},
                                                                 {"Hall Token", "DistanceCategory"}};
    for (const auto &[title, model] : tabs) {
        ListTab *tab =
            addTab<LiveWaiting>(text(title), baseQuery(model, hallLimit), 1000, QLatin1StringView("LiveWaiting"));
        // The counts are of patients, whatever model names the list.
        tab->follow({text("Patient")});
    }
}

QString LiveWaitingController::countText(qint64 waitingCount)
{
    return QStringLiteral(": %1 %2").arg(waitingCount).arg(waitingCount > 1 ? text("Patients") : text("Patient"));
}

QCborMap LiveWaitingController::pageDocument(const ListTab &tab, int page, int limit) const
{
    QCborMap document;
    // The base query's useWhere and useLimit are not copied, because the two tabs send them
    // differently.
    for (const char *key : {"useModel", "useSort", "useMessage"})
        document.insert(text(key), tab.baseQuery().value(text(key)));
    // Index 0 is "Hall Counting", the first entry of the array in onInit(): reordering that array
    // would swap the two request shapes.
    if (tab.index() == 0) {
        document.insert(text("useWhere"), QCborMap{{text("status"), 1}});
        document.insert(text("useLimit"), limit);
    } else {
        // The token list is paged by the server's own page size.
        document.insert(text("useWhere"), QCborMap{{text("$and"), QCborArray{QCborMap{{text("status"), 1}}}}});
    }
    document.insert(text("usePage"), page);
    return document;
}

QString LiveWaitingController::pageEndpoint(int) const { return text("custom/getHallWaiting"); }
