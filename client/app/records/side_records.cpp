/*
 * Ties each record type to its JSON form. Each fields() hands out one table pairing JSON keys with
 * members, and the functions at the end choose a record type and pass the text, with a name for
 * the record, to readRecordList or readRecord. The tables are function-local statics, so each is
 * built on the first call, under C++'s thread-safe initialisation, and the same reference is
 * returned from then on.
 */
#include "records/side_records.h"

using namespace Qt::StringLiterals;

const FieldTable<AdminNote> &AdminNote::fields()
{
    using R = AdminNote;
    // Key text and member are independent: `_id` in the JSON belongs to `id`, and renaming a
    // member leaves its key as it was. `oldNote` is a std::optional member and the one entry made
    // with optional instead of required.
    static const FieldTable<R> table{
        required<R, &R::campSeries>("campSeries"_L1), required<R, &R::id>("_id"_L1),
        required<R, &R::patient>("patient"_L1),       required<R, &R::adminNote>("adminNote"_L1),
        required<R, &R::status>("status"_L1),         required<R, &R::createdAt>("createdAt"_L1),
        required<R, &R::updatedAt>("updatedAt"_L1),   optional<R, &R::oldNote>("oldNote"_L1),
    };
    return table;
}

const FieldTable<FeedbackInfo> &FeedbackInfo::fields()
{
    using R = FeedbackInfo;
    static const FieldTable<R> table{
        required<R, &R::campSeries>("campSeries"_L1),     required<R, &R::id>("_id"_L1),
        required<R, &R::feedbackType>("feedbackType"_L1), required<R, &R::patient>("patient"_L1),
        required<R, &R::feedback>("feedback"_L1),         required<R, &R::status>("status"_L1),
        required<R, &R::createdAt>("createdAt"_L1),       required<R, &R::updatedAt>("updatedAt"_L1),
        optional<R, &R::oldFeedback>("oldFeedback"_L1),
    };
    return table;
}

const FieldTable<LiveWaiting> &LiveWaiting::fields()
{
    using R = LiveWaiting;
    // Unlike the other records read as lists here, this one has no `_id` and no timestamps, so its
    // rows carry no identifier under that key.
    static const FieldTable<R> table{
        required<R, &R::cabinName>("cabinName"_L1),       required<R, &R::cabinNumber>("cabinNumber"_L1),
        required<R, &R::waitingCount>("waitingCount"_L1), required<R, &R::tokenFrom>("tokenFrom"_L1),
        required<R, &R::tokenTill>("tokenTill"_L1),
    };
    return table;
}

const FieldTable<MemberMedia> &MemberMedia::fields()
{
    using R = MemberMedia;
    static const FieldTable<R> table{
        required<R, &R::id>("_id"_L1),
        required<R, &R::memberId>("memberId"_L1),
        required<R, &R::entryType>("entryType"_L1),
        required<R, &R::mediaDate>("mediaDate"_L1),
        required<R, &R::profileImage>("profileImage"_L1),
        required<R, &R::remarks>("remarks"_L1),
        required<R, &R::createdAt>("createdAt"_L1),
        required<R, &R::updatedAt>("updatedAt"_L1),
    };
    return table;
}

const FieldTable<PrintBatch> &PrintBatch::fields()
{
    using R = PrintBatch;
    // `firstTokens` and `supersededSlips` are plain QCborArray members, so this table says nothing
    // about the type of their elements.
    static const FieldTable<R> table{
        required<R, &R::id>("_id"_L1),
        required<R, &R::printWindow>("printWindow"_L1),
        required<R, &R::status>("status"_L1),
        required<R, &R::createdAt>("createdAt"_L1),
        required<R, &R::updatedAt>("updatedAt"_L1),
        required<R, &R::slipCount>("slipCount"_L1),
        required<R, &R::firstTokens>("firstTokens"_L1),
        required<R, &R::supersededSlips>("supersededSlips"_L1),
    };
    return table;
}

const FieldTable<PdfServerBuffer> &PdfServerBuffer::fields()
{
    using R = PdfServerBuffer;
    static const FieldTable<R> table{
        required<R, &R::type>("type"_L1),
        required<R, &R::data>("data"_L1),
    };
    return table;
}

const FieldTable<PdfBuffer> &PdfBuffer::fields()
{
    using R = PdfBuffer;
    // The single entry is itself a record with its own table, so the JSON is two levels deep: an
    // object whose `pdfServerBuffer` is an object with `type` and `data`.
    static const FieldTable<R> table{
        required<R, &R::pdfServerBuffer>("pdfServerBuffer"_L1),
    };
    return table;
}

ReadResult<QList<AdminNote>> adminNoteFromJson(QByteArrayView json)
{
    return readRecordList<AdminNote>(json, "AdminNote"_L1);
}

ReadResult<QList<FeedbackInfo>> feedbackInfoFromJson(QByteArrayView json)
{
    return readRecordList<FeedbackInfo>(json, "FeedbackInfo"_L1);
}

ReadResult<QList<LiveWaiting>> liveWaitingFromJson(QByteArrayView json)
{
    return readRecordList<LiveWaiting>(json, "LiveWaiting"_L1);
}

ReadResult<QList<MemberMedia>> memberMediaFromJson(QByteArrayView json)
{
    return readRecordList<MemberMedia>(json, "MemberMedia"_L1);
}

ReadResult<QList<PrintBatch>> printBatchFromJson(QByteArrayView json)
{
    return readRecordList<PrintBatch>(json, "PrintBatch"_L1);
}

// Expects one object rather than a list, hence readRecord and a result without QList.
ReadResult<PdfBuffer> pdfBufferFromJson(QByteArrayView json) { return readRecord<PdfBuffer>(json, "PdfBuffer"_L1); }
