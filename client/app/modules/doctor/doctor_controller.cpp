/*
 * Supplies the case-taker screen with its one list and its form, leaving the rest to
 * FormListController. onInit() asks for records of status 1 sorted by name, and buildForm() makes
 * the same single-field form for a new or an existing record.
 */
#include "doctor_controller.h"

#include "dataModels/patient_records.h"

DoctorController::DoctorController(QObject *parent) : FormListController(QStringLiteral("profilePicture"), parent)
{
    // Covers every stored form, so a newly added name also reaches the catalogues.
    connect(this, &FormListController::formStored, this, [this] { refreshCatalogues(); });
}

void DoctorController::onInit()
{
    const QString title = QStringLiteral("Case Taker Info");
    addTab<Doctor>(title,
                   QJsonObject{{QStringLiteral("useModel"), QStringLiteral("Doctor")},
                               {QStringLiteral("useWhere"), QJsonObject{{QStringLiteral("status"), 1}}},
                               {QStringLiteral("useSort"), QStringLiteral("doctorName")},
                               {QStringLiteral("useLimit"), 1000},
                               {QStringLiteral("useMessage"), title}},
                   1000, QLatin1StringView("Doctor"));
}

FormModel *DoctorController::buildForm(int, const QVariantMap &record)
{
    // A filled record means an existing entry is being edited. The catalogues are marked stale as
    // soon as its form is built, before anything is stored.
    if (!record.isEmpty())
        markCataloguesStale();
    return new FormModel({{
        .name = QStringLiteral("doctorName"),
        .label = QStringLiteral("Case Taker Name"),
        .hint = QStringLiteral("-"),
        .capitalizeWords = true,
        .value = record.value(QStringLiteral("doctorName")).toString(),
        .validators = {FormValidators::required()},
    }});
}

QStringList DoctorController::searchFields(int) const { return {QStringLiteral("doctorName")}; }
