#include "screens/pharmacyWindow/pharmacy_window_controller.h"

#include "patients/patient_search.h"
#include "records/patient_records.h"
#include "screens/print/print_batches.h"

namespace {

QString text(const char *latin) { return QString::fromLatin1(latin); }

// {"$or": [{field: false}, {field: {"$exists": false}}]}: the flag is off or was never set.
QCborMap flagOff(const QString &field)
{
    return {{text("$or"), QCborArray{QCborMap{{field, false}}, QCborMap{{field, QCborMap{{text("$exists"), false}}}}}}};
}

} // namespace

PharmacyWindowController::PharmacyWindowController(int window, QObject *parent)
    : ListPageController(parent), m_window(window)
{}

void PharmacyWindowController::onInit()
{
    ListTab *tab = addTab<PrescriptionWindow>(text("Window ") + QString::number(m_window),
                                              PatientSearch::baseQuery(text("tokenNo"), 1000), 1000,
                                              QLatin1StringView("PrescriptionWindow"));
    tab->setRefreshIntervalMs(refreshMs);
}

void PharmacyWindowController::createPrintBatch() { PrintBatches::create(QString::number(rxWindow()), *tab1()); }

QStringList PharmacyWindowController::searchFields(int) const { return PatientSearch::fields(); }

QCborArray PharmacyWindowController::ownFilters(int) const { return {QCborMap{{text("rxWindow"), rxWindow()}}}; }

// The queue's flags follow the active-record filter, and the server chooses the page size.
QCborMap PharmacyWindowController::pageDocument(const ListTab &tab, int page, int limit) const
{
    QCborMap document = ListPageController::pageDocument(tab, page, limit);
    QCborArray where = document.value(text("useWhere")).toMap().value(text("$and")).toArray();
    where.append(flagOff(text("isVideoGraphyRequired")));
    where.append(flagOff(text("isPrinted")));
    document.insert(text("useWhere"), QCborMap{{text("$and"), where}});
    document.remove(text("useLimit"));
    return document;
}

QString PharmacyWindowController::pageEndpoint(int) const { return text("custom/getWindowsData"); }
