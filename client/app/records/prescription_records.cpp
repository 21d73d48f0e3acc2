#include "records/prescription_records.h"

using namespace Qt::StringLiterals;

namespace {

// One table for both shapes; the list record adds its three keys after `updatedAt`.
template <class R>
FieldTable<R> prescriptionFields()
{
    FieldTable<R> table{
        required<R, &R::id>("_id"_L1),
        required<R, &R::campSeries>("campSeries"_L1),
        required<R, &R::patientId>("patientId"_L1),
        required<R, &R::specialInstructions>("specialInstructions"_L1),
        required<R, &R::visitDetails>("visitDetails"_L1),
        required<R, &R::status>("status"_L1),
        required<R, &R::createdAt>("createdAt"_L1),
        required<R, &R::updatedAt>("updatedAt"_L1),
    };
    if constexpr (std::is_same_v<R, PrescriptionInfo>) {
        table.push_back(required<R, &R::isOldData>("isOldData"_L1));
        table.push_back(required<R, &R::oldDate>("oldDate"_L1));
        table.push_back(required<R, &R::isAdminNote>("isAdminNote"_L1));
    }
    table.insert(table.end(),
                 {
                     required<R, &R::isVideoGraphyRequired>("isVideoGraphyRequired"_L1),
                     required<R, &R::videoGraphyRemarks>("videoGraphyRemarks"_L1),
                     optional<R, &R::cabinMedicine>("cabinMedicine"_L1),
                     optional<R, &R::cabinPotency>("cabinPotency"_L1),
                     optional<R, &R::cabinPosology>("cabinPosology"_L1),
                     optional<R, &R::sachitMedicine>("sachitMedicine"_L1),
                     optional<R, &R::noOfSachit>("noOfSachit"_L1),
                     optional<R, &R::sachitPosology>("sachitPosology"_L1),
                     optional<R, &R::vialMedicine>("vialMedicine"_L1),
                     optional<R, &R::vialRepeat>("vialRepeat"_L1),
                     optional<R, &R::vialDays>("vialDays"_L1),
                 });
    return table;
}

} // namespace

const FieldTable<PatientPrescription> &PatientPrescription::fields()
{
    static const FieldTable<PatientPrescription> table = prescriptionFields<PatientPrescription>();
    return table;
}

const FieldTable<PrescriptionInfo> &PrescriptionInfo::fields()
{
    static const FieldTable<PrescriptionInfo> table = prescriptionFields<PrescriptionInfo>();
    return table;
}

ReadResult<QList<PrescriptionInfo>> prescriptionInfoFromJson(QByteArrayView json)
{
    return readRecordList<PrescriptionInfo>(json, "PrescriptionInfo"_L1);
}
