// Patient and prescription records: what a reply must carry, what may be left out, and that a
// decoded record writes back every key in its order.
#include "records/patient_records.h"
#include "support/records_fixtures.h"

#include <QtTest>

using namespace RecordFixtures;

namespace {

// Names the decoder a table row is meant for, so that one table can cover several record types.
enum class Reader { Patient, Window, Prescription, Doctor };

// Each decoder returns a different result type, which a table column could not hold. The switch
// reduces them to the error text, the one part they have in common.
QString readError(Reader reader, const QByteArray &text)
{
    switch (reader) {
    case Reader::Patient: return patientInfoFromJson(text).error();
    case Reader::Window: return prescriptionWindowFromJson(text).error();
    case Reader::Prescription: return prescriptionInfoFromJson(text).error();
    case Reader::Doctor: return doctorFromJson(text).error();
    }
    // Each named value returns above; this covers a value outside the enum and gives every path a
    // result.
    return {};
}

} // namespace

// QtTest stores table cells by metatype, so the enum is declared as one for addColumn and QFETCH.
// The macro specialises a Qt template and so has to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(Reader)

class TestRecordsPatient : public QObject
{
    Q_OBJECT

private slots:
    void roundTripsEveryKeyInOrder_data();
    void roundTripsEveryKeyInOrder();
    void refusesIncompleteRecords_data();
    void refusesIncompleteRecords();
    void leavesOutOptionalRecords();
    void defaultsOptionalPrescriptionKeys();
    void writesKeysInRecordOrderWhateverTheyCameIn();
};

void TestRecordsPatient::roundTripsEveryKeyInOrder_data()
{
    QTest::addColumn<Reader>("reader");
    QTest::addColumn<QCborMap>("record");
    QTest::newRow("patient") << Reader::Patient << patient();
    QTest::newRow("window") << Reader::Window << prescriptionWindow();
    QTest::newRow("prescription") << Reader::Prescription << prescription(true);
    QTest::newRow("doctor") << Reader::Doctor << doctor();
}

void TestRecordsPatient::roundTripsEveryKeyInOrder()
{
    QFETCH(Reader, reader);
    QFETCH(QCborMap, record);
    // Two copies of the record make the text a real list, so the separator between records is
    // compared as well.
    const QByteArray text = jsonList({record, record});
    QByteArray written;
    switch (reader) {
    case Reader::Patient: written = encodeRecords(patientInfoFromJson(text).value()); break;
    case Reader::Window: written = encodeRecords(prescriptionWindowFromJson(text).value()); break;
    case Reader::Prescription: written = encodeRecords(prescriptionInfoFromJson(text).value()); break;
    case Reader::Doctor: written = encodeRecords(doctorFromJson(text).value()); break;
    }
    // The comparison is byte for byte: a moved key, a dropped null or a number written in another
    // form would all fail it.
    QCOMPARE(written, text);
}

void TestRecordsPatient::refusesIncompleteRecords_data()
{
    QTest::addColumn<Reader>("reader");
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("error");
    // The first record is complete and the second lacks the key, which shows that the error gives
    // the position of the failing record, counted from 0.
    QTest::newRow("patient never videographed still needs videoAt")
        << Reader::Patient << jsonList({patient(), removed(patient(), "videoAt")})
        << "PatientInfo list: [1].videoAt is missing";
    QTest::newRow("timestamp that is not ISO-8601")
        << Reader::Patient << jsonList({edited(patient(), "checkInAt", "05/03/2024")})
        << "PatientInfo list: [0].checkInAt must be an ISO-8601 timestamp, got \"05/03/2024\"";
    // The value 12.0 is whole but is sent as a floating-point number, and the reader goes by the
    // kind of number, not by its value.
    QTest::newRow("token number with a fraction")
        << Reader::Patient << jsonList({edited(patient(), "tokenNo", 12.0)})
        << "PatientInfo list: [0].tokenNo must be an integer, got a number (12.0)";
    QTest::newRow("embedded distance category incomplete")
        << Reader::Patient << jsonList({removed(patient(), "distanceCategory.limitToOld")})
        << "PatientInfo list: [0].distanceCategory.limitToOld is missing";
    // The prescriber as a whole may be left out, but once it is there its nested records are
    // checked to the full depth, and the error carries the dotted path to the missing key.
    QTest::newRow("present prescriber must be complete")
        << Reader::Patient << jsonList({removed(patient(), "prescribedBy.cabinNumber.accessLevel.status")})
        << "PatientInfo list: [0].prescribedBy.cabinNumber.accessLevel.status is missing";
    QTest::newRow("present doctor must be an object")
        << Reader::Patient << jsonList({edited(patient(), "doctor", "65f000000000000000000001")})
        << "PatientInfo list: [0].doctor must be an object, got text (\"65f000000000000000000001\")";
    QTest::newRow("window without its prescription")
        << Reader::Window << jsonList({removed(prescriptionWindow(), "patientPrescription")})
        << "PrescriptionWindow list: [0].patientPrescription is missing";
    // The same key is not needed when the prescription sits inside a window, as
    // leavesOutOptionalRecords checks; only the list form demands it.
    QTest::newRow("prescription list record without isOldData")
        << Reader::Prescription << jsonList({removed(prescription(true), "isOldData")})
        << "PrescriptionInfo list: [0].isOldData is missing";
    QTest::newRow("present cabin medicine must be complete")
        << Reader::Prescription << jsonList({removed(prescription(true), "cabinMedicine.cabinDataHindi")})
        << "PrescriptionInfo list: [0].cabinMedicine.cabinDataHindi is missing";
    QTest::newRow("optional text of another kind")
        << Reader::Prescription << jsonList({edited(prescription(true), "noOfSachit", 3)})
        << "PrescriptionInfo list: [0].noOfSachit must be text, got a number (3)";
    // Null stands for absence only where a record or text is optional. A required integer refuses
    // it.
    QTest::newRow("doctor status null") << Reader::Doctor << jsonList({edited(doctor(), "status", QCborValue(nullptr))})
                                        << "Doctor list: [0].status must be an integer, got null";
}

void TestRecordsPatient::refusesIncompleteRecords()
{
    QFETCH(Reader, reader);
    QFETCH(QByteArray, text);
    QFETCH(QString, error);
    QCOMPARE(readError(reader, text), error);
}

void TestRecordsPatient::leavesOutOptionalRecords()
{
    // The two ways to leave out an optional record, a null value and no key at all, must read the
    // same.
    const QCborMap withNulls =
        edited(edited(patient(), "doctor", QCborValue(nullptr)), "prescribedBy", QCborValue(nullptr));
    const QCborMap withoutKeys = removed(removed(patient(), "doctor"), "prescribedBy");
    const auto read = patientInfoFromJson(jsonList({withNulls, withoutKeys}));
    QVERIFY2(read.ok(), qPrintable(read.error()));
    for (const PatientInfo &patient : read.value()) {
        QVERIFY(!patient.doctor);
        QVERIFY(!patient.prescribedBy);
        // Both inputs are compared with the version that has nulls: a missing key comes back as an
        // explicit null in its usual place, so a written record has every key.
        QCOMPARE(encodeRecord(patient), json(withNulls));
    }
    // A window's prescription is the shorter record: it never needs the list-only keys.
    const auto window = prescriptionWindowFromJson(jsonList({prescriptionWindow()}));
    QVERIFY2(window.ok(), qPrintable(window.error()));
    QCOMPARE(window.value().first().rxWindow, 200);
    QVERIFY(!encodeRecord(window.value().first()).contains("isOldData"));
}

void TestRecordsPatient::defaultsOptionalPrescriptionKeys()
{
    // Starts from the full record and takes out the optional keys, so the test fails if one of
    // them becomes required.
    QCborMap sparse = prescription(true);
    for (const char *key : {"cabinPotency", "sachitMedicine", "noOfSachit", "vialMedicine", "vialDays", "cabinMedicine",
                            "cabinPosology", "sachitPosology", "vialRepeat"}) {
        sparse = removed(sparse, QString::fromLatin1(key));
    }
    // This key returns as null while the other eight stay missing, so one record checks the
    // defaults for both forms.
    sparse = edited(sparse, "cabinPotency", QCborValue(nullptr));
    const auto read = prescriptionInfoFromJson(jsonList({sparse}));
    QVERIFY2(read.ok(), qPrintable(read.error()));
    const PrescriptionInfo &info = read.value().first();
    QCOMPARE(info.cabinPotency, QString());
    QCOMPARE(info.vialDays, 0);
    QVERIFY(!info.cabinMedicine && !info.vialRepeat);
    // The expected text is made by changing values inside the full record, which keeps its key
    // order. Missing texts are written as "", missing records as null and the missing day count as
    // 0.
    QCborMap expected = prescription(true);
    for (const char *key : {"cabinPotency", "sachitMedicine", "noOfSachit", "vialMedicine"})
        expected = edited(expected, QString::fromLatin1(key), "");
    for (const char *key : {"cabinMedicine", "cabinPosology", "sachitPosology", "vialRepeat"})
        expected = edited(expected, QString::fromLatin1(key), QCborValue(nullptr));
    expected = edited(expected, "vialDays", 0);
    QCOMPARE(encodeRecord(info), json(expected));
}

void TestRecordsPatient::writesKeysInRecordOrderWhateverTheyCameIn()
{
    const QCborMap ordered = doctor();
    QCborMap reversed;
    const QList<QCborValue> keys = ordered.keys();
    // QCborMap keeps its keys in the order of insertion, so inserting them from last to first
    // gives the same data in reversed order.
    for (auto it = keys.crbegin(); it != keys.crend(); ++it)
        reversed.insert(*it, ordered.value(*it));
    const auto read = doctorFromJson(jsonList({reversed}));
    QVERIFY2(read.ok(), qPrintable(read.error()));
    // The output must match the original order, which shows that the encoder follows the record's
    // own field order and remembers nothing of the input's.
    QCOMPARE(encodeRecord(read.value().first()), json(ordered));
}

// Expands to a main function that runs the slots without a graphical application.
QTEST_GUILESS_MAIN(TestRecordsPatient)
#include "tst_records_patient.moc"
