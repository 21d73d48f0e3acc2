// Camp configuration and staff records: the camp's numbers must be integers, staff accounts carry
// their access level and the server's one-time-password state unchanged, and a prescriber's
// cabin account is read with its logins while the same account inside a patient is read without.
#include "records/camp_records.h"
#include "records/patient_records.h"
#include "records/staff_records.h"
#include "support/records_fixtures.h"

#include <QtTest>

using namespace RecordFixtures;

namespace {

// Selects the decoder for a table row; the switch in `read` has to know each value. Staff and
// SingleStaff take the same account, once in a list and once as a bare object.
enum class Reader { Business, Distance, Medicine, Access, Staff, SingleStaff, Prescriber };

// The reader's error for the text, or the re-encoded records when it read them.
std::pair<QString, QByteArray> read(Reader reader, const QByteArray &text)
{
    // Brings every result type to one pair. A list result has size() and goes to encodeRecords, a
    // single record goes to encodeRecord; the choice is made at compile time because only one of
    // the two calls fits each type. The value is touched only when the read succeeded, and a
    // failure leaves the bytes empty.
    const auto outcome = [](const auto &result) {
        if constexpr (requires { result.value().size(); })
            return std::pair(result.error(), result.ok() ? encodeRecords(result.value()) : QByteArray());
        else
            return std::pair(result.error(), result.ok() ? encodeRecord(result.value()) : QByteArray());
    };
    switch (reader) {
    case Reader::Business: return outcome(businessInfoFromJson(text));
    case Reader::Distance: return outcome(distanceCategoryFromJson(text));
    case Reader::Medicine: return outcome(medicineInfoFromJson(text));
    case Reader::Access: return outcome(accessControlsFromJson(text));
    case Reader::Staff: return outcome(staffInfoFromJson(text));
    case Reader::SingleStaff: return outcome(singleStaffInfoFromJson(text));
    case Reader::Prescriber: return outcome(prescriberFromJson(text));
    }
    // Reached only by a value outside the enum, and then gives an empty error with empty bytes.
    return {};
}

} // namespace

// Lets the enum be stored in the table columns. It follows the unnamed namespace because the macro
// has to be used at global scope.
Q_DECLARE_METATYPE(Reader)

class TestRecordsStaff : public QObject
{
    Q_OBJECT

private slots:
    void roundTripsEveryKeyInOrder_data();
    void roundTripsEveryKeyInOrder();
    void refusesIncompleteRecords_data();
    void refusesIncompleteRecords();
    void keepsAccessMapsAsSent();
    void readsOtpNullOrAbsentAsNull();
    void readsTheCabinAccountByWhereItSits();
};

void TestRecordsStaff::roundTripsEveryKeyInOrder_data()
{
    QTest::addColumn<Reader>("reader");
    QTest::addColumn<QByteArray>("text");
    QTest::newRow("business info") << Reader::Business << json(businessInfo());
    QTest::newRow("distance category") << Reader::Distance << jsonList({distanceCategory()});
    QTest::newRow("medicine") << Reader::Medicine
                              << jsonList({medicine("CABIN MEDICINE"), medicine("VIAL REPETITION")});
    QTest::newRow("access level") << Reader::Access << jsonList({accessLevel()});
    // The second account carries an object as its one-time-password state, which must come back
    // exactly as it was sent, just like the plain fixture's null.
    QTest::newRow("staff") << Reader::Staff
                           << jsonList({staff(), edited(staff(), "otp", QCborMap{{QStringLiteral("code"), 1234}})});
    QTest::newRow("single staff") << Reader::SingleStaff << json(staff());
    // The login list is given an entry of its own, so the test shows that the contents of the list
    // are kept and not merely its presence.
    QTest::newRow("prescriber with cabin logins")
        << Reader::Prescriber
        << jsonList({edited(prescriber(true), "cabinNumber.loginToken",
                            QCborArray{QCborMap{{QStringLiteral("session"), "a1"}}})});
}

void TestRecordsStaff::roundTripsEveryKeyInOrder()
{
    QFETCH(Reader, reader);
    QFETCH(QByteArray, text);
    const auto [error, written] = read(reader, text);
    // The error is compared first, so a failed read shows the reader's message and not just a
    // difference from empty bytes.
    QCOMPARE(error, QString());
    QCOMPARE(written, text);
}

void TestRecordsStaff::refusesIncompleteRecords_data()
{
    QTest::addColumn<Reader>("reader");
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("error");
    // A number such as 30.0 is refused although it is whole, because it arrives as floating point.
    // The error has no index, since the camp's configuration is a single object.
    QTest::newRow("hall limit with a fraction") << Reader::Business << json(edited(businessInfo(), "hallLimit", 30.0))
                                                << "BusinessInfo: hallLimit must be an integer, got a number (30.0)";
    QTest::newRow("hall limit as text") << Reader::Business << json(edited(businessInfo(), "hallLimit", "30"))
                                        << "BusinessInfo: hallLimit must be an integer, got text (\"30\")";
    QTest::newRow("business info as a list") << Reader::Business << jsonList({businessInfo()})
                                             << "BusinessInfo: the JSON text must be an object, got a list";
    QTest::newRow("editable flag as text")
        << Reader::Business << json(edited(businessInfo(), "prescriberNameEditable", "false"))
        << "BusinessInfo: prescriberNameEditable must be true or false, got text (\"false\")";
    QTest::newRow("token range missing") << Reader::Distance << jsonList({removed(distanceCategory(), "limitFromNew")})
                                         << "DistanceCategory list: [0].limitFromNew is missing";
    // A required text refuses null; an empty text would be the way to send nothing.
    QTest::newRow("medicine text null") << Reader::Medicine
                                        << jsonList({edited(medicine("CABIN MEDICINE"), "cabinDataEnglish",
                                                            QCborValue(nullptr))})
                                        << "MedicineInfo list: [0].cabinDataEnglish must be text, got null";
    // Null is not taken for an empty map here, while a real empty object is accepted, as
    // keepsAccessMapsAsSent shows.
    QTest::newRow("page controls null") << Reader::Access
                                        << jsonList({edited(accessLevel(), "pageControls", QCborValue(nullptr))})
                                        << "AccessControls list: [0].pageControls must be an object, got null";
    QTest::newRow("staff without access level")
        << Reader::Staff << jsonList({removed(staff(), "accessLevel")}) << "StaffInfo list: [0].accessLevel is missing";
    // The single reader names its own record type in the error and gives no list position, unlike
    // the staff row above.
    QTest::newRow("logged-in member with a password of another kind")
        << Reader::SingleStaff << json(edited(staff(), "staffPassword", 0))
        << "SingleStaffInfo: staffPassword must be text, got a number (0)";
    // A cabin in this shape is fine inside a patient, but the prescriber list requires the logins,
    // so their absence is an error here.
    QTest::newRow("prescriber's cabin without logins") << Reader::Prescriber << jsonList({prescriber(false)})
                                                       << "Prescriber list: [0].cabinNumber.loginToken is missing";
    QTest::newRow("prescriber's cabin logins not a list")
        << Reader::Prescriber << jsonList({edited(prescriber(true), "cabinNumber.loginToken", QCborMap{})})
        << "Prescriber list: [0].cabinNumber.loginToken must be a list, got an object";
}

void TestRecordsStaff::refusesIncompleteRecords()
{
    QFETCH(Reader, reader);
    QFETCH(QByteArray, text);
    QFETCH(QString, error);
    QCOMPARE(read(reader, text).first, error);
}

void TestRecordsStaff::keepsAccessMapsAsSent()
{
    // The second level has an object without keys, which must be read as an empty map and not
    // refused.
    const QCborMap empty = edited(accessLevel(), "pageControls", QCborMap{});
    const auto levels = accessControlsFromJson(jsonList({accessLevel(), empty}));
    QVERIFY2(levels.ok(), qPrintable(levels.error()));
    QVERIFY(levels.value().last().pageControls.isEmpty());
    const QCborMap &activities = levels.value().first().activityControls;
    // The map's values keep the kind they were sent with: true stays a boolean and 2 stays an
    // integer. QCborValue treats different kinds as unequal, so turning a flag into a number would
    // fail here.
    QCOMPARE(activities.value(QLatin1StringView("add_data")), QCborValue(true));
    QCOMPARE(activities.value(QLatin1StringView("notify1")), QCborValue(2));
    QCOMPARE(levels.value().first().pageControls.value(QLatin1StringView("caseAllocation")), QCborValue(false));
}

void TestRecordsStaff::readsOtpNullOrAbsentAsNull()
{
    // Runs the same checks on the account with a null and on the account without the key. Both
    // must read as null and be written as an explicit null; the commas in the searched text show
    // that the key stands between others.
    for (const QCborMap &account : {staff(), removed(staff(), "otp")}) {
        const auto member = singleStaffInfoFromJson(json(account));
        QVERIFY2(member.ok(), qPrintable(member.error()));
        QVERIFY(member.value().otp.isNull());
        QVERIFY(encodeRecord(member.value()).contains(",\"otp\":null,"));
    }
}

void TestRecordsStaff::readsTheCabinAccountByWhereItSits()
{
    const auto prescribers = prescriberFromJson(jsonList({prescriber(true)}));
    QVERIFY2(prescribers.ok(), qPrintable(prescribers.error()));
    const CabinAccount &cabin = prescribers.value().first().cabinNumber;
    QCOMPARE(cabin.staffName, QStringLiteral("Cabin 2"));
    QCOMPARE(cabin.accessLevel.status, 3);
    // The empty login list is still written, and in its place between status and createdAt; the
    // search text covers all three keys to fix the order.
    QVERIFY(encodeRecord(prescribers.value().first()).contains("\"status\":1,\"loginToken\":[],\"createdAt\""));

    const auto patients = patientInfoFromJson(jsonList({patient()}));
    QVERIFY2(patients.ok(), qPrintable(patients.error()));
    // The arrow relies on the prescriber being present, which it is in the unmodified patient
    // fixture.
    QCOMPARE(patients.value().first().prescribedBy->cabinNumber.staffContact, QStringLiteral("5002"));
    // Searches the whole encoded patient, so the logins may not turn up at any depth.
    QVERIFY(!encodeRecord(patients.value().first()).contains("loginToken"));
}

// Provides the main function, without a graphical application.
QTEST_GUILESS_MAIN(TestRecordsStaff)
#include "tst_records_staff.moc"
