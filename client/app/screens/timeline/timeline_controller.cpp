#include "screens/timeline/timeline_controller.h"

#include "navigation/app_navigator.h"
#include "navigation/route_paths.h"
#include "patients/cabin_prescription.h"
#include "records/prescription_records.h"
#include "screens/directPrescription/direct_prescription_controller.h"
#include "session/session.h"

#include <QTimer>

namespace {

QString text(const char *latin) { return QString::fromLatin1(latin); }

// A multi-line text of the edit form, starting at the prescription's value.
FormField::Definition noteField(const char *name, const char *label, const QVariantMap &record)
{
    return {.name = text(name), .label = text(label), .value = record.value(text(name)).toString(), .lines = 4};
}

} // namespace

TimelineController::TimelineController(QObject *parent) : FormListController({}, parent) {}

void TimelineController::open(const QVariantMap &patient)
{
    AppNavigator::instance().toNamed(RoutePath::timeline, {{text("patientData"), patient}});
}

QCborMap TimelineController::baseQuery()
{
    return {{text("useModel"), text("Prescription")},
            {text("useWhere"), QCborMap{}},
            {text("useSort"), QCborMap{{text("createdAt"), -1}}},
            {text("useLimit"), 20},
            {text("useMessage"), text("Timeline Info")}};
}

void TimelineController::onInit()
{
    m_patient = AppNavigator::instance().arguments().value(text("patientData")).toMap();
    if (m_patient.isEmpty()) {
        QTimer::singleShot(0, this, [] { AppNavigator::instance().backFrom(RoutePath::timeline); });
        return;
    }
    addTab<PrescriptionInfo>(m_patient.value(text("patientName")).toString() + text("'s Timeline"), baseQuery(), 20,
                             QLatin1StringView("PrescriptionInfo"));
}

bool TimelineController::mayAddNew() const
{
    return Session::instance().mayDo(text("allow_new_timeline_prescription"));
}

void TimelineController::addNew()
{
    if (mayAddNew())
        DirectPrescriptionController::open(m_patient, this);
}

void TimelineController::modify(const QString &prescriptionId) { myFormTab1(text("EDIT"), prescriptionId); }

FormModel *TimelineController::buildForm(int, const QVariantMap &record)
{
    QList<FormField::Definition> fields = CabinPrescription::fields(record);
    fields << noteField("specialInstructions", "Special Instructions", record)
           << noteField("visitDetails", "Visit Details", record);
    return new FormModel(fields);
}

Result<QCborMap> TimelineController::formValues(int) const { return CabinPrescription::apply(form()->values()); }

bool TimelineController::showDelete(int) const { return false; }

QCborArray TimelineController::ownFilters(int) const
{
    return {QCborMap{{text("patientId"), m_patient.value(text("id")).toString()}}};
}
