/*
 * Fits the generic list and form controller to case takers: onInit() adds the single tab,
 * buildForm() supplies the one name field, and each stored form refreshes the session's
 * catalogues. The query and the name field are static, so they can be had without a controller.
 */
#include "screens/doctor/doctor_controller.h"

#include "records/patient_records.h"

DoctorController::DoctorController(QObject *parent) : FormListController(QStringLiteral("profilePicture"), parent)
{
    connect(this, &FormListController::formStored, this, [this] { refreshCatalogues(); });
}

QCborMap DoctorController::baseQuery()
{
    return {{QStringLiteral("useModel"), QStringLiteral("Doctor")},
            {QStringLiteral("useWhere"), QCborMap{{QStringLiteral("status"), 1}}},
            {QStringLiteral("useSort"), QStringLiteral("doctorName")},
            {QStringLiteral("useLimit"), 1000},
            {QStringLiteral("useMessage"), QStringLiteral("Case Taker Info")}};
}

FormField::Definition DoctorController::nameField(const QVariantMap &record)
{
    return {
        .name = QStringLiteral("doctorName"),
        .label = QStringLiteral("Case Taker Name"),
        .hint = QStringLiteral("-"),
        .capitalizeWords = true,
        .value = record.value(QStringLiteral("doctorName")).toString(),
        .validators = {FormValidators::required()},
    };
}

void DoctorController::onInit()
{
    // The page size repeats the query's "useLimit" of 1000; change both together.
    addTab<Doctor>(QStringLiteral("Case Taker Info"), baseQuery(), 1000, QLatin1StringView("Doctor"));
}

FormModel *DoctorController::buildForm(int, const QVariantMap &record)
{
    // A filled record means an edit, which marks the catalogues stale as soon as the form is
    // built; a new case taker comes with an empty record.
    if (!record.isEmpty())
        markCataloguesStale();
    return new FormModel({nameField(record)});
}

QStringList DoctorController::searchFields(int) const { return {QStringLiteral("doctorName")}; }
