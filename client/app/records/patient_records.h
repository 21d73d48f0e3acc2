#pragma once

#include "records/camp_records.h"
#include "records/prescription_records.h"
#include "records/staff_records.h"

// The cabin account inside a prescriber embedded in a patient (no logins).
using CabinNumber = StaffInfo;
// The prescriber embedded in a patient.
using PrescribedBy = PrescriberShape<CabinNumber>;

// A doctor; in the camp the doctors are the case takers patients are allocated to.
struct Doctor
{
    QString id;
    QString doctorName;
    QString profileImage;
    qint64 status = 0;
    Timestamp createdAt;
    Timestamp updatedAt;

    static const FieldTable<Doctor> &fields();
    bool operator==(const Doctor &) const = default;
};

// A patient and the stage he has reached in the camp. Each stage's number and time is filled in
// by the server's camp operations; the times are always sent, even for stages not yet reached.
struct PatientInfo
{
    QString id;
    QString patientType;  // "NEW" or "OLD"
    QString patientLevel; // "PREREG", "TOKEN", "ALLOCATED", "PRESCRIBED" or "VIDEOGRAPHY"
    QString patientName;
    QString favourOf; // "S/O", "D/O" or "W/O"
    QString favourName;
    QString contactNo;
    Timestamp patientDob;
    QString district;
    DistanceCategory distanceCategory;
    QString additionalContactNo;
    QString additionalEmail;
    QString bloodGroup;
    QString maritalStatus;
    QString preferredLanguage;
    QString tokenCabin; // `_id` of the cabin account the token was issued for
    qint64 tokenNo = 0;
    QString tokenNoDisplay;
    Timestamp checkInAt;
    qint64 allocatedNo = 0;
    QString allocatedNoDisplay;
    QString campSeries;
    QString formPrinted;
    bool isInCabin = false;
    Timestamp cabinInAt;
    qint64 rxWindow = 0; // pharmacy window 100, 200 or 300
    qint64 rxSeries = 0;
    QString rxNoDisplay;
    Timestamp cabinOutAt;
    QString complaints;
    qint64 videographyTokenNo = 0;
    Timestamp videoAt;
    QString printBatch; // `_id` of the print batch that printed the prescription
    Timestamp printAt;
    QString profileImage;
    qint64 status = 0;
    Timestamp createdAt;
    Timestamp updatedAt;
    std::optional<Doctor> doctor;
    std::optional<PrescribedBy> prescribedBy;
    // The prescription changed after its slip was printed: the patient waits at his window again.
    bool correctedAfterPrinting = false;

    static const FieldTable<PatientInfo> &fields();
    bool operator==(const PatientInfo &) const = default;
};
// The patient as admin notes and feedback embed him.
using Patient = PatientInfo;

// A patient in a pharmacy window or videography queue, with the prescription of his visit.
struct PrescriptionWindow : PatientInfo
{
    PatientPrescription patientPrescription;

    static const FieldTable<PrescriptionWindow> &fields();
    bool operator==(const PrescriptionWindow &) const = default;
};

ReadResult<QList<PatientInfo>> patientInfoFromJson(QByteArrayView json);
ReadResult<QList<PrescriptionWindow>> prescriptionWindowFromJson(QByteArrayView json);
ReadResult<QList<Doctor>> doctorFromJson(QByteArrayView json);
