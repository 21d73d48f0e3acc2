/*
 * Runs the common part of a prescription page, from reading its navigation arguments to reloading
 * the opener's first tab at the end. onInit() calls the derived screen's hooks in a fixed order,
 * readArguments(), buildForm() and formReady(), so each can rely on what the one before it set up.
 * The page is busy from construction until onInit() finishes, and again once startSave() succeeds.
 * Nothing here ends that second busy state, so the derived save has to call setBusy(false) before
 * another save can start.
 */
#include "patients/prescription_desk_controller.h"

#include "forms/fields/form_model.h"
#include "navigation/app_navigator.h"
#include "notices/notice_center.h"
#include "patients/cabin_prescription.h"
#include "records/date_time_handler.h"
#include "records/prescription_records.h"

#include <QDate>
#include <QTimer>

PrescriptionDeskController::PrescriptionDeskController(QString route, QObject *parent)
    : ListPageController(parent), m_route(std::move(route))
{}

void PrescriptionDeskController::onInit()
{
    const QVariantMap arguments = AppNavigator::instance().arguments();
    m_patient = arguments.value(QStringLiteral("patientData")).toMap();
    // A missing argument or an object of another type gives null, and onClose() then reloads
    // nothing.
    m_opener =
        qobject_cast<ListPageController *>(arguments.value(QStringLiteral("basePageController")).value<QObject *>());
    if (m_patient.isEmpty()) {
        // Nothing to show: the page closes at once.
        QTimer::singleShot(0, this, [this] { close(); });
        // The page stays busy and has no form, so startSave() refuses.
        return;
    }
    readArguments(arguments);
    // The query names no patient; ownFilters() adds that condition from m_patient, which is set by
    // now.
    addTab<PrescriptionInfo>(QStringLiteral("Timeline Info"),
                             QCborMap{{QStringLiteral("useModel"), QStringLiteral("Prescription")},
                                      {QStringLiteral("useMessage"), QStringLiteral("Timeline Info")}},
                             2000, QLatin1StringView("PrescriptionInfo"));
    m_form = buildForm();
    formReady();
    // The form, isNew and ageText share this signal, so it waits until the form exists.
    emit patientChanged();
    setBusy(false);
}

void PrescriptionDeskController::readArguments(const QVariantMap &) {}

void PrescriptionDeskController::onClose()
{
    // The opener may have been destroyed in the meantime, or may have no first tab.
    if (m_opener && m_opener->tab1())
        m_opener->tab1()->reload();
}

void PrescriptionDeskController::close() const { AppNavigator::instance().backFrom(m_route); }

QCborArray PrescriptionDeskController::ownFilters(int) const
{
    return {QCborMap{{QStringLiteral("patientId"), patientId()}}};
}

QString PrescriptionDeskController::patientId() const { return m_patient.value(QStringLiteral("id")).toString(); }

QString PrescriptionDeskController::ownPrescriber() const
{
    return m_patient.value(QStringLiteral("prescribedBy")).toMap().value(QStringLiteral("id")).toString();
}

bool PrescriptionDeskController::isNew() const
{
    return m_patient.value(QStringLiteral("patientType")).toString() == QStringLiteral("NEW");
}

QString PrescriptionDeskController::ageText() const
{
    const QDate born = m_patient.value(QStringLiteral("patientDob")).toDate();
    return born.isValid() ? DateTimeHandler::ageParts(born, QDate::currentDate()) : QString();
}

void PrescriptionDeskController::setBusy(bool busy)
{
    if (busy == m_busy)
        return;
    m_busy = busy;
    emit busyChanged();
}

QList<FormField::Definition> PrescriptionDeskController::prescriptionFields() const
{
    QList<FormField::Definition> fields = CabinPrescription::fields();
    fields << FormField::Definition{.name = QStringLiteral("specialInstructions"),
                                    .label = QStringLiteral("Special Instructions"),
                                    .capitalizeWords = true,
                                    .lines = 12}
           << FormField::Definition{.name = QStringLiteral("complaints"),
                                    .label = QStringLiteral("Complaints"),
                                    .value = m_patient.value(QStringLiteral("complaints")).toString(),
                                    .lines = 6}
           << FormField::Definition{.name = QStringLiteral("visitDetails"),
                                    .label = QStringLiteral("Visit Details"),
                                    .validators = {FormValidators::required()},
                                    .lines = 6};
    return fields;
}

std::optional<QCborMap> PrescriptionDeskController::startSave()
{
    // Busy is tested first, so a repeated press does not validate the form again.
    if (m_busy || !m_form || !m_form->validate())
        return std::nullopt;
    // Values that pass each field's own check can still be refused here; the error is then shown
    // as a banner.
    Result<QCborMap> values = CabinPrescription::apply(m_form->values());
    if (!values) {
        NoticeCenter::instance().myMaterialBanner(values.error(), QStringLiteral("error"));
        return std::nullopt;
    }
    // Set only after both checks passed, so a refused press leaves the page ready for another try.
    setBusy(true);
    return values.value();
}
