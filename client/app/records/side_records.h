#pragma once

#include "records/patient_records.h"

// An administrator's note about a patient. `oldNote` dates a note carried over from before the
// system; null or "" means none.
struct AdminNote
{
    QString campSeries;
    QString id;
    Patient patient;
    QString adminNote;
    qint64 status = 0;
    Timestamp createdAt;
    Timestamp updatedAt;
    std::optional<QString> oldNote;

    static const FieldTable<AdminNote> &fields();
    bool operator==(const AdminNote &) const = default;
};

// One feedback score from 1 to 10, given by the patient ("PAT") or the doctor ("DOC").
struct FeedbackInfo
{
    QString campSeries;
    QString id;
    QString feedbackType;
    Patient patient;
    qint64 feedback = 0;
    qint64 status = 0;
    Timestamp createdAt;
    Timestamp updatedAt;
    std::optional<QString> oldFeedback;

    static const FieldTable<FeedbackInfo> &fields();
    bool operator==(const FeedbackInfo &) const = default;
};

// The hall waiting line of one cabin.
struct LiveWaiting
{
    QString cabinName;
    QString cabinNumber;
    qint64 waitingCount = 0;
    qint64 tokenFrom = 0;
    qint64 tokenTill = 0;

    static const FieldTable<LiveWaiting> &fields();
    bool operator==(const LiveWaiting &) const = default;
};

// A medical document or picture attached to a patient (`memberId`).
struct MemberMedia
{
    QString id;
    QString memberId;
    QString entryType; // the screen it was added from, e.g. "Report" or "Case Taking"
    Timestamp mediaDate;
    QString profileImage;
    QString remarks;
    Timestamp createdAt;
    Timestamp updatedAt;

    static const FieldTable<MemberMedia> &fields();
    bool operator==(const MemberMedia &) const = default;
};

// One day of a patient's media, as the media screen groups them; never exchanged.
struct MediaCombo
{
    Timestamp mediaDate;
    QList<MemberMedia> media;
};

// A batch of prescriptions printed together at pharmacy window "100", "200" or "300": how many
// slips it holds, the tokens of its first patients, and the numbers (from 1) of the slips whose
// prescription was corrected after printing.
struct PrintBatch
{
    QString id;
    QString printWindow;
    qint64 status = 0;
    Timestamp createdAt;
    Timestamp updatedAt;
    qint64 slipCount = 0;
    QCborArray firstTokens;
    QCborArray supersededSlips;

    static const FieldTable<PrintBatch> &fields();
    bool operator==(const PrintBatch &) const = default;
};

// A PDF rendered by the server: its bytes travel as a JSON list of integers.
struct PdfServerBuffer
{
    QString type;
    QByteArray data;

    static const FieldTable<PdfServerBuffer> &fields();
    bool operator==(const PdfServerBuffer &) const = default;
};

struct PdfBuffer
{
    PdfServerBuffer pdfServerBuffer;

    static const FieldTable<PdfBuffer> &fields();
    bool operator==(const PdfBuffer &) const = default;
};

ReadResult<QList<AdminNote>> adminNoteFromJson(QByteArrayView json);
ReadResult<QList<FeedbackInfo>> feedbackInfoFromJson(QByteArrayView json);
ReadResult<QList<LiveWaiting>> liveWaitingFromJson(QByteArrayView json);
ReadResult<QList<MemberMedia>> memberMediaFromJson(QByteArrayView json);
ReadResult<QList<PrintBatch>> printBatchFromJson(QByteArrayView json);
ReadResult<PdfBuffer> pdfBufferFromJson(QByteArrayView json);
