/*
 * Lists the old patients at token level who wait for the signed-in account and lets a pressed row
 * lead into the cabin. ownFilters() narrows the general patient query to them, while
 * PatientProfileController decides whether rows may be opened and does the opening.
 */
#include "screens/followUp/follow_up_controller.h"

#include "lists/count_caption.h"
#include "patients/patient_search.h"
#include "records/patient_records.h"
#include "screens/patientProfile/patient_profile_controller.h"
#include "session/session.h"

namespace {

QString text(const char *latin) { return QString::fromLatin1(latin); }

// Used for the query's limit and for the tab's page size, so the two cannot drift apart.
constexpr int pageSize = 50;

} // namespace

FollowUpController::FollowUpController(QObject *parent) : PatientQueueController(parent) {}

void FollowUpController::onInit()
{
    ListTab *tab = addTab<PatientInfo>(text("Follow Up"), PatientSearch::baseQuery(text("tokenNo"), pageSize), pageSize,
                                       QLatin1StringView("PatientInfo"));
    CountCaption::follow(tab, text("Follow Up"));
}

bool FollowUpController::mayOpenRows() const { return PatientProfileController::mayEnterCabin(); }

void FollowUpController::openPatient(const QVariantMap &patient)
{
    PatientProfileController::enterCabin(patient, this);
}

// The account's own tokens: a patient's token names the cabin account he waits for.
QCborArray FollowUpController::ownFilters(int) const
{
    // There may be no staff member in the session, so this is tested before the id is read.
    const QString staffId = Session::instance().staff() ? Session::instance().staff()->id : QString();
    return {QCborMap{{text("patientType"), text("OLD")}}, QCborMap{{text("patientLevel"), text("TOKEN")}},
            QCborMap{{text("tokenCabin"), staffId}}};
}
