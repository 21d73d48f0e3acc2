/*
 * Shows one cabin's waiting patients at a time, so the cabins must be loaded before the list can
 * be. onReady fetches them, and the first one goes through filterHelper, which sets the title and
 * the filter and then loads the rows.
 */
#include "screens/oldTokened/old_tokened_controller.h"

#include "patients/cabin_accounts.h"
#include "patients/patient_search.h"
#include "records/patient_records.h"

#include <algorithm>

namespace {

QString text(const char *latin) { return QString::fromLatin1(latin); }

} // namespace

OldTokenedController::OldTokenedController(QObject *parent) : ListPageController(parent) {}

void OldTokenedController::onInit()
{
    addTab<PatientInfo>(text("Tokened Patients"), PatientSearch::baseQuery(text("tokenNo"), 1000), 1000,
                        QLatin1StringView("PatientInfo"));
}

void OldTokenedController::onReady() { fetchDropData(); }

QVariantList OldTokenedController::cabins() const { return CabinAccounts::choices(m_cabins); }

void OldTokenedController::fetchDropData()
{
    CabinAccounts::fetch().then(this, [this](const Result<QList<StaffInfo>> &cabins) {
        if (!cabins)
            return tab1()->noteFailure(cabins.error()); // the server client has shown why; nothing listed
        m_cabins = cabins.value();
        emit cabinsChanged();
        // With no cabins there is nothing to filter by, so the list is not loaded and a later
        // retry fetches the cabins again.
        if (!m_cabins.isEmpty())
            filterHelper(m_cabins.first().id);
    });
}

void OldTokenedController::retry(int tab)
{
    if (m_cabins.isEmpty())
        return fetchDropData();
    ListPageController::retry(tab);
}

void OldTokenedController::filterHelper(const QString &cabinId)
{
    const auto cabin = std::find_if(m_cabins.begin(), m_cabins.end(),
                                    [&cabinId](const StaffInfo &staff) { return staff.id == cabinId; });
    // An id that is not among the loaded cabins leaves the title, the choice and the rows as they
    // are.
    if (cabin == m_cabins.end())
        return;
    tab1()->setTitle(text("Tokened Patients @ ") + cabin->staffName);
    m_chosenCabin.choose(cabinId);
    // This signal also announces chosenCabin, so it follows the choice.
    emit cabinsChanged();
    tab1()->reload();
}

QCborArray OldTokenedController::leadingFilters(int) const { return m_chosenCabin.filters(); }

QStringList OldTokenedController::searchFields(int) const { return PatientSearch::fields(); }

QCborArray OldTokenedController::ownFilters(int) const
{
    return {QCborMap{{text("patientType"), text("OLD")}}, QCborMap{{text("patientLevel"), text("TOKEN")}}};
}
