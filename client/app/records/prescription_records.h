#pragma once

#include "records/camp_records.h"

// A catalogue entry as a prescription embeds it.
using CabinMedicine = MedicineInfo;

// A prescription as it travels inside a patient record of the pharmacy windows: the three
// medicine slots (cabin, sachit, vial) with the visit's texts. Empty slots are null or "".
struct PatientPrescription
{
    QString id;
    QString campSeries;
    QString patientId;
    QString specialInstructions;
    QString visitDetails;
    qint64 status = 0;
    Timestamp createdAt;
    Timestamp updatedAt;
    bool isVideoGraphyRequired = false;
    QString videoGraphyRemarks;
    std::optional<CabinMedicine> cabinMedicine;
    QString cabinPotency;
    std::optional<CabinMedicine> cabinPosology;
    QString sachitMedicine;
    QString noOfSachit;
    std::optional<CabinMedicine> sachitPosology;
    QString vialMedicine;
    std::optional<CabinMedicine> vialRepeat;
    qint64 vialDays = 0;

    static const FieldTable<PatientPrescription> &fields();
    bool operator==(const PatientPrescription &) const = default;
};

// A prescription read from the prescription list: also says whether it records an earlier
// visit (dated by `oldDate`) or carries an administrator's note.
struct PrescriptionInfo : PatientPrescription
{
    bool isOldData = false;
    Timestamp oldDate;
    bool isAdminNote = false;

    static const FieldTable<PrescriptionInfo> &fields();
    bool operator==(const PrescriptionInfo &) const = default;
};

ReadResult<QList<PrescriptionInfo>> prescriptionInfoFromJson(QByteArrayView json);
