// Notes, feedback, hall waiting, media, print batches and PDF documents.
#include "records/side_records.h"
#include "support/records_fixtures.h"

#include <QtTest>

using namespace RecordFixtures;

// The list readers and the single PDF reader are checked by the same means: decode a fixture, then
// compare the re-encoded text, the values or the exact error.
class TestRecordsSide : public QObject
{
    Q_OBJECT

private slots:
    void roundTripsEveryKeyInOrder();
    void readsNoteAndFeedbackDatesAsNullWhenAbsent();
    void refusesFeedbackSentAsText();
    void readsDocumentBytes_data();
    void readsDocumentBytes();
};

void TestRecordsSide::roundTripsEveryKeyInOrder()
{
    // One note has a date and the other a null, so the null must survive the trip. The feedback
    // below does the same with an empty text, which has to stay "" and not turn into null.
    const QByteArray notes = jsonList({adminNote(), edited(adminNote(), "oldNote", QCborValue(nullptr))});
    QCOMPARE(encodeRecords(adminNoteFromJson(notes).value()), notes);
    const QByteArray feedback =
        jsonList({RecordFixtures::feedback(), edited(RecordFixtures::feedback(), "oldFeedback", "")});
    QCOMPARE(encodeRecords(feedbackInfoFromJson(feedback).value()), feedback);
    const QByteArray waiting = jsonList({liveWaiting()});
    QCOMPARE(encodeRecords(liveWaitingFromJson(waiting).value()), waiting);
    const QByteArray media = jsonList({memberMedia()});
    QCOMPARE(encodeRecords(memberMediaFromJson(media).value()), media);
    const QByteArray batches = jsonList({printBatch()});
    QCOMPARE(encodeRecords(printBatchFromJson(batches).value()), batches);
    // A document is a single object, not a list, hence encodeRecord. Its bytes include 0 and 255,
    // the two ends of the allowed range.
    const QByteArray pdf = json(pdfBuffer({37, 80, 68, 70, 0, 255}));
    QCOMPARE(encodeRecord(pdfBufferFromJson(pdf).value()), pdf);
}

void TestRecordsSide::readsNoteAndFeedbackDatesAsNullWhenAbsent()
{
    const auto notes = adminNoteFromJson(jsonList({removed(adminNote(), "oldNote"), adminNote()}));
    QVERIFY2(notes.ok(), qPrintable(notes.error()));
    QVERIFY(!notes.value().first().oldNote);
    QCOMPARE(notes.value().last().oldNote, QStringLiteral("12-01-2019"));
    // The absent date is written as an explicit null, and as the last key of the record.
    QVERIFY(encodeRecord(notes.value().first()).endsWith(",\"oldNote\":null}"));
    QCOMPARE(notes.value().first().patient.patientName, QStringLiteral("Harpreet"));

    const auto feedback = feedbackInfoFromJson(jsonList({removed(RecordFixtures::feedback(), "oldFeedback")}));
    QVERIFY2(feedback.ok(), qPrintable(feedback.error()));
    QVERIFY(!feedback.value().first().oldFeedback);
    QCOMPARE(feedback.value().first().feedback, 8);
}

void TestRecordsSide::refusesFeedbackSentAsText()
{
    QCOMPARE(feedbackInfoFromJson(jsonList({edited(RecordFixtures::feedback(), "feedback", "8")})).error(),
             QStringLiteral("FeedbackInfo list: [0].feedback must be an integer, got text (\"8\")"));
    // A note embeds a patient record, so an error inside it is reported with the patient's key in
    // front.
    QCOMPARE(adminNoteFromJson(jsonList({removed(adminNote(), "patient.printAt")})).error(),
             QStringLiteral("AdminNote list: [0].patient.printAt is missing"));
}

void TestRecordsSide::readsDocumentBytes_data()
{
    QTest::addColumn<QCborArray>("data");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("error");
    QTest::newRow("empty document") << QCborArray{} << QByteArray() << QString();
    // The length 6 is given explicitly because the literal contains a zero byte; without it the
    // QByteArray would end after "%PDF", at 4 bytes.
    QTest::newRow("bytes in order") << QCborArray{37, 80, 68, 70, 0, 255} << QByteArray("%PDF\0\xff", 6) << QString();
    // The first element is in range and 256 is the lowest value too large for a byte, so the error
    // must point at index 1.
    QTest::newRow("beyond a byte") << QCborArray{37, 256} << QByteArray()
                                   << "PdfBuffer: pdfServerBuffer.data[1] must be a byte from 0 to 255, got 256";
    QTest::newRow("negative") << QCborArray{-1} << QByteArray()
                              << "PdfBuffer: pdfServerBuffer.data[0] must be a byte from 0 to 255, got -1";
    QTest::newRow("fraction") << QCborArray{1.5} << QByteArray()
                              << "PdfBuffer: pdfServerBuffer.data[0] must be an integer, got a number (1.5)";
}

void TestRecordsSide::readsDocumentBytes()
{
    QFETCH(QCborArray, data);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, error);
    const auto read = pdfBufferFromJson(json(pdfBuffer(data)));
    // Compared for every row: on the good rows the expected error is empty. The value is looked at
    // only after a successful read.
    QCOMPARE(read.error(), error);
    if (read.ok()) {
        QCOMPARE(read.value().pdfServerBuffer.data, bytes);
        QCOMPARE(read.value().pdfServerBuffer.type, QStringLiteral("Buffer"));
    }
}

// Runs the slots with a core application only.
QTEST_GUILESS_MAIN(TestRecordsSide)
#include "tst_records_side.moc"
