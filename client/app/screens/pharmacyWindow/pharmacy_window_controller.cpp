/*
 * Lists the slips waiting at one pharmacy window and hands that queue to the printer. The rows and
 * the count share the same window, active and waiting filters: pageDocument adds the waiting flags
 * to the base class's request, while createPrintBatch joins the same parts itself so that the
 * search stays out. The count comes back first, then the question, and only a confirmed answer
 * reaches PrintBatches::create. While the session refuses the window, sendsPage holds the page
 * requests back.
 */
#include "screens/pharmacyWindow/pharmacy_window_controller.h"

#include "network/basic_api_provider.h"
#include "patients/patient_search.h"
#include "records/patient_records.h"
#include "screens/print/print_batches.h"
#include "session/session.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QPointer>

namespace {

QString text(const char *latin) { return QString::fromLatin1(latin); }

// {"$or": [{field: false}, {field: {"$exists": false}}]}: the flag is off or was never set.
QCborMap flagOff(const QString &field)
{
    // Both halves are needed: in MongoDB's query language {field: false} does not match a record
    // that lacks the field.
    return {{text("$or"), QCborArray{QCborMap{{field, false}}, QCborMap{{field, QCborMap{{text("$exists"), false}}}}}}};
}

} // namespace

PharmacyWindowController::PharmacyWindowController(int window, QObject *parent)
    : ListPageController(parent), m_window(window)
{
    // refused() is worked out from the session at each read, so a change of staff has to be
    // signalled for the screen to read it again.
    connect(&Session::instance(), &Session::currentStaffChanged, this, &PharmacyWindowController::refusedChanged);
}

bool PharmacyWindowController::refused() const
{
    return !Session::instance().mayOpen(QStringLiteral("pharmacyWindow") + QString::number(m_window));
}

bool PharmacyWindowController::sendsPage(const ListTab &) const { return !refused(); }

void PharmacyWindowController::onInit()
{
    addTab<PrescriptionWindow>(text("Window ") + QString::number(m_window),
                               PatientSearch::baseQuery(text("tokenNo"), 1000), 1000,
                               QLatin1StringView("PrescriptionWindow"));
}

void PharmacyWindowController::createPrintBatch()
{
    ListTab *queue = tab1();
    // The queue's page without the search and unpaged: the count is the whole queue's.
    QCborArray where = ownFilters(0);
    where.append(activeFilter(0));
    // The useWhere built by pageDocument is replaced below, flags included, so they are added here
    // again.
    for (const QCborValue &flag : waitingFilters())
        where.append(flag);
    QCborMap whole = pageDocument(*queue, 1, 0);
    whole.insert(text("useWhere"), QCborMap{{text("$and"), where}});
    // pageDocument has already taken useLimit out; without usePage too, neither key can cut the
    // count short.
    whole.remove(text("usePage"));
    BasicApiProvider::instance()
        .jsonApi(pageEndpoint(0), "POST", whole, true)
        .then(this, [this, queue](const Result<ApiReply> &reply) {
            if (!reply)
                return; // the server client has shown why
            // The server's name for the window goes into the batch, the plain number into the
            // question: window 2 sends "200" and asks about 2.
            const QString window = QString::number(rxWindow());
            // A reply without data or docs reads as an empty array and so counts as 0.
            const auto waiting =
                int(reply.value().body.toObject().value(text("data")).toObject().value(text("docs")).toArray().size());
            if (waiting == 0)
                return PrintBatches::create(window, 0, *queue);
            NoticeCenter::instance().confirm(PrintBatches::question(m_window, waiting, !queue->searchText().isEmpty()),
                                             [self = QPointer(this), window, waiting] {
                                                 // The screen may be closed while the question
                                                 // stands; then the answer does nothing.
                                                 if (self)
                                                     PrintBatches::create(window, waiting, *self->tab1());
                                             });
        });
}

QStringList PharmacyWindowController::searchFields(int) const { return PatientSearch::fields(); }

QCborArray PharmacyWindowController::ownFilters(int) const { return {QCborMap{{text("rxWindow"), rxWindow()}}}; }

QCborArray PharmacyWindowController::waitingFilters()
{
    return {flagOff(text("isVideoGraphyRequired")), flagOff(text("isPrinted"))};
}

// The queue's flags follow the active-record filter, and the server chooses the page size.
QCborMap PharmacyWindowController::pageDocument(const ListTab &tab, int page, int limit) const
{
    QCborMap document = ListPageController::pageDocument(tab, page, limit);
    // A missing key reads as an empty map or array, so the flags are then the whole filter.
    QCborArray where = document.value(text("useWhere")).toMap().value(text("$and")).toArray();
    for (const QCborValue &flag : waitingFilters())
        where.append(flag);
    document.insert(text("useWhere"), QCborMap{{text("$and"), where}});
    document.remove(text("useLimit"));
    return document;
}

QString PharmacyWindowController::pageEndpoint(int) const { return text("custom/getWindowsData"); }
