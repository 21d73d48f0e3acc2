/*
 * Describes the patient, prescription window and doctor records as tables that tie each JSON key
 * to a struct member, and passes the reading of JSON lists to readRecordList. The two patient
 * shapes share one template, so a field added there reaches both. Each fields() builds its table
 * on the first call and returns the same one from then on.
 */
#include "records/patient_records.h"

using namespace Qt::StringLiterals;

namespace {

// One table for both patient shapes; the window record adds its prescription at the end.
template <class R>
FieldTable<R> patientFields()
{
    // Keys match the member names except for `id`, which is "_id" in the JSON. The compiler checks
    // the member but not the key text, so renaming a member leaves the key as it was, and a
    // mistyped key still compiles. Each R must declare every member listed here, including those
    // marked optional.
    FieldTable<R> table{
        required<R, &R::id>("_id"_L1),
        required<R, &R::patientType>("patientType"_L1),
        required<R, &R::patientLevel>("patientLevel"_L1),
        required<R, &R::patientName>("patientName"_L1),
        required<R, &R::favourOf>("favourOf"_L1),
        required<R, &R::favourName>("favourName"_L1),
        required<R, &R::contactNo>("contactNo"_L1),
        required<R, &R::patientDob>("patientDob"_L1),
        required<R, &R::district>("district"_L1),
        required<R, &R::distanceCategory>("distanceCategory"_L1),
        required<R, &R::additionalContactNo>("additionalContactNo"_L1),
        required<R, &R::additionalEmail>("additionalEmail"_L1),
        required<R, &R::bloodGroup>("bloodGroup"_L1),
        required<R, &R::maritalStatus>("maritalStatus"_L1),
        required<R, &R::preferredLanguage>("preferredLanguage"_L1),
        required<R, &R::tokenCabin>("tokenCabin"_L1),
        required<R, &R::tokenNo>("tokenNo"_L1),
        required<R, &R::tokenNoDisplay>("tokenNoDisplay"_L1),
        required<R, &R::checkInAt>("checkInAt"_L1),
        required<R, &R::allocatedNo>("allocatedNo"_L1),
        required<R, &R::allocatedNoDisplay>("allocatedNoDisplay"_L1),
        required<R, &R::campSeries>("campSeries"_L1),
        required<R, &R::formPrinted>("formPrinted"_L1),
        required<R, &R::isInCabin>("isInCabin"_L1),
        required<R, &R::cabinInAt>("cabinInAt"_L1),
        required<R, &R::rxWindow>("rxWindow"_L1),
        required<R, &R::rxSeries>("rxSeries"_L1),
        required<R, &R::rxNoDisplay>("rxNoDisplay"_L1),
        required<R, &R::cabinOutAt>("cabinOutAt"_L1),
        required<R, &R::complaints>("complaints"_L1),
        required<R, &R::videographyTokenNo>("videographyTokenNo"_L1),
        required<R, &R::videoAt>("videoAt"_L1),
        required<R, &R::printBatch>("printBatch"_L1),
        required<R, &R::printAt>("printAt"_L1),
        required<R, &R::profileImage>("profileImage"_L1),
        required<R, &R::status>("status"_L1),
        required<R, &R::createdAt>("createdAt"_L1),
        required<R, &R::updatedAt>("updatedAt"_L1),
        optional<R, &R::doctor>("doctor"_L1),
        optional<R, &R::prescribedBy>("prescribedBy"_L1),
        optional<R, &R::correctedAfterPrinting>("correctedAfterPrinting"_L1),
    };
    // This has to be `if constexpr`: for any other R the branch is discarded without being
    // instantiated, so that type may lack a `patientPrescription` member. A plain `if` would have
    // to compile for both shapes.
    if constexpr (std::is_same_v<R, PrescriptionWindow>)
        table.push_back(required<R, &R::patientPrescription>("patientPrescription"_L1));
    return table;
}

} // namespace

const FieldTable<Doctor> &Doctor::fields()
{
    using R = Doctor;
    // A function-local static is initialized once, even when several threads make the first call
    // together, and it lives until the program ends. The returned reference can therefore be kept.
    static const FieldTable<R> table{
        required<R, &R::id>("_id"_L1),
        required<R, &R::doctorName>("doctorName"_L1),
        required<R, &R::profileImage>("profileImage"_L1),
        required<R, &R::status>("status"_L1),
        required<R, &R::createdAt>("createdAt"_L1),
        required<R, &R::updatedAt>("updatedAt"_L1),
    };
    return table;
}

const FieldTable<PatientInfo> &PatientInfo::fields()
{
    static const FieldTable<PatientInfo> table = patientFields<PatientInfo>();
    return table;
}

const FieldTable<PrescriptionWindow> &PrescriptionWindow::fields()
{
    // A separate table from the one in PatientInfo::fields(), as pointers to members are bound to
    // their own record type. Only the template that fills them is shared.
    static const FieldTable<PrescriptionWindow> table = patientFields<PrescriptionWindow>();
    return table;
}

ReadResult<QList<PatientInfo>> patientInfoFromJson(QByteArrayView json)
{
    return readRecordList<PatientInfo>(json, "PatientInfo"_L1);
}

// The template argument selects the record type and, with it, the table that includes the
// prescription; the name passed along is just text and must be kept in step by hand.
ReadResult<QList<PrescriptionWindow>> prescriptionWindowFromJson(QByteArrayView json)
{
    return readRecordList<PrescriptionWindow>(json, "PrescriptionWindow"_L1);
}

ReadResult<QList<Doctor>> doctorFromJson(QByteArrayView json) { return readRecordList<Doctor>(json, "Doctor"_L1); }
