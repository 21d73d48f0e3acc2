/*
 * Starts one demo camp server, logs in as its demo user and posts getAll and getOne calls, whose
 * raw bytes go through the templated record readers. The set-up has to come first, because the
 * later tests share its server and the login token it stores. Bulk checks are data driven: a row
 * pairs a model name with a decoder, and one test body runs them all. Failures on the wire show up
 * as an empty reply, while failures in decoding show up as the reader's error text.
 */
#include "network/basic_api_provider.h"
#include "records/camp_records.h"
#include "records/patient_records.h"
#include "records/prescription_records.h"
#include "records/record_reader.h"
#include "records/side_records.h"
#include "records/staff_records.h"
#include "storage/common_utils.h"
#include "support/camp_server.h"

#include <QtTest>

#include <functional>
#include <memory>

using namespace Qt::StringLiterals;

// Every collection the demo camp serves, read through the client's own server access and decoded with
// the strict record readers: one missing or ill-typed key anywhere fails the whole reply.
class TestRecordsDemoCamp : public QObject
{
    Q_OBJECT

    std::unique_ptr<CampServer> m_server;

    // The raw reply of one authenticated call, waiting on the event loop.
    QByteArray rawReply(const QString &endpoint, const QCborMap &body)
    {
        auto future = BasicApiProvider::instance().jsonApi(endpoint, "POST", body, true);
        // qWaitFor keeps the event loop turning while it waits, for up to 30 seconds. A timeout
        // gives the same empty array as a failed call, so callers test isEmpty before decoding.
        if (!QTest::qWaitFor([&] { return future.isFinished(); }, 30000))
            return {};
        const auto result = future.result();
        return result ? result.value().raw : QByteArray();
    }

private slots:
    void initTestCase()
    {
        // Test mode points QStandardPaths at separate test locations, so it is switched on before
        // the server starts and the token is written.
        QStandardPaths::setTestModeEnabled(true);
        START_CAMP_SERVER_FOR_CLIENT(m_server);
        const QString token = m_server->login(m_server->demoUser());
        QVERIFY(!token.isEmpty());
        // If any check here fails, Qt Test runs none of the test functions, so they can count on a
        // stored token.
        QVERIFY(CommonUtils::setMyStorage("token", token));
    }

    void everyCollectionDecodes_data()
    {
        QTest::addColumn<QString>("model");
        // Reads the page's data.docs; answers the record count or the reader's error.
        QTest::addColumn<std::function<QString(const QByteArray &, qsizetype &)>>("decode");

        // The tag carries nothing but a type, from which R is taken. Wrapping the reader in
        // std::function hides R, so a single column can hold decoders for different record types.
        const auto list = [](auto tag) {
            using R = typename decltype(tag)::type;
            return std::function<QString(const QByteArray &, qsizetype &)>([](const QByteArray &raw, qsizetype &count) {
                const auto records = readRecordList<R>(raw, "records"_L1, {"data"_L1, "docs"_L1});
                // The count is written on success only. After a failure it keeps the caller's 0,
                // and the returned error tells the two cases apart.
                if (records.ok())
                    count = records.value().size();
                return records.error();
            });
        };
        QTest::newRow("Patient") << "Patient" << list(std::type_identity<PatientInfo>{});
        QTest::newRow("Prescription") << "Prescription" << list(std::type_identity<PrescriptionInfo>{});
        QTest::newRow("Prescriber") << "Prescriber" << list(std::type_identity<Prescriber>{});
        QTest::newRow("Doctor") << "Doctor" << list(std::type_identity<Doctor>{});
        QTest::newRow("DistanceCategory") << "DistanceCategory" << list(std::type_identity<DistanceCategory>{});
        QTest::newRow("MedicineInfo") << "MedicineInfo" << list(std::type_identity<MedicineInfo>{});
        // The model name sent to the server and the record type can differ: AdminStaff is decoded
        // as StaffInfo, and AccessLevel below as AccessControls.
        QTest::newRow("AdminStaff") << "AdminStaff" << list(std::type_identity<StaffInfo>{});
        QTest::newRow("AccessLevel") << "AccessLevel" << list(std::type_identity<AccessControls>{});
        QTest::newRow("AdminNote") << "AdminNote" << list(std::type_identity<AdminNote>{});
        QTest::newRow("Feedback") << "Feedback" << list(std::type_identity<FeedbackInfo>{});
        QTest::newRow("BusinessInfo") << "BusinessInfo" << list(std::type_identity<BusinessInfo>{});
    }

    void everyCollectionDecodes()
    {
        QFETCH(QString, model);
        QFETCH(std::function<QString(const QByteArray &, qsizetype &)>, decode);

        const QByteArray raw = rawReply("common/getAll", {{"useModel", model}, {"useWhere", QCborMap{}}});
        QVERIFY2(!raw.isEmpty(), qPrintable(model));
        qsizetype count = 0;
        const QString error = decode(raw, count);
        QVERIFY2(error.isEmpty(), qPrintable(model + ": " + error));
        // An empty page decodes without error, so the count is checked separately to prove that a
        // record was really read.
        QVERIFY2(count > 0, qPrintable(model + " has no demo records"));
    }

    // Collections the demo camp leaves empty still answer a page the readers accept.
    void emptyCollectionsDecode()
    {
        // The first element spells out its pair type, which fixes the element type of the list;
        // the second can then use bare braces.
        for (const auto &[model, read] :
             {std::pair<QString, std::function<QString(const QByteArray &)>>{
                  "MemberMedia",
                  [](const QByteArray &raw) {
                      return readRecordList<MemberMedia>(raw, "MemberMedia"_L1, {"data"_L1, "docs"_L1}).error();
                  }},
              {"PrintBatch", [](const QByteArray &raw) {
                   return readRecordList<PrintBatch>(raw, "PrintBatch"_L1, {"data"_L1, "docs"_L1}).error();
               }}}) {
            const QByteArray raw = rawReply("common/getAll", {{"useModel", model}, {"useWhere", QCborMap{}}});
            QVERIFY2(!raw.isEmpty(), qPrintable(model));
            const QString error = read(raw);
            QVERIFY2(error.isEmpty(), qPrintable(model + ": " + error));
        }
    }

    // The two records the session reads one at a time.
    void singleRecordsDecode()
    {
        // The id comes from the login token, so the call asks for the logged-in member and the
        // comparison below has a known answer.
        const QString staffId = CommonUtils::decodeToken().value().value("_id").toString();
        const QByteArray staff =
            rawReply("common/getOne", {{"useModel", "AdminStaff"}, {"useWhere", QCborMap{{"_id", staffId}}}});
        // A getOne reply holds the record directly under data, so the path has no docs step.
        const auto member = readRecord<SingleStaffInfo>(staff, "SingleStaffInfo"_L1, {"data"_L1});
        QVERIFY2(member.ok(), qPrintable(member.error()));
        QCOMPARE(member.value().id, staffId);
        // Null and empty QStrings compare equal, so either form of a blank password passes.
        QCOMPARE(member.value().staffPassword, QString());

        const QByteArray camp =
            rawReply("common/getOne", {{"useModel", "BusinessInfo"}, {"useWhere", QCborMap{{"status", 1}}}});
        const auto business = readRecord<BusinessInfo>(camp, "BusinessInfo"_L1, {"data"_L1});
        QVERIFY2(business.ok(), qPrintable(business.error()));
    }
};

QTEST_GUILESS_MAIN(TestRecordsDemoCamp)
#include "tst_records_demo_camp.moc"
