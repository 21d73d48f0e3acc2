#include "navigation/app_navigator.h"
#include "network/basic_api_provider.h"
#include "storage/common_utils.h"
#include "support/app_driver.h"

#include <QCborArray>
#include <QCborMap>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QLocalSocket>
#include <QTemporaryDir>
#include <QtQml/qqmlextensionplugin.h>
#include <QtTest>

Q_IMPORT_QML_PLUGIN(CuravelPlugin)

namespace {

// Replies through a bad link take seconds; a request is given the desk's own time-out and more.
constexpr int replyMs = 90000;

// Sends `endpoint` through the desk's own request layer, with the login token now stored, and waits
// for its outcome.
Result<ApiReply> send(const QString &endpoint, const QCborMap &body, const QByteArray &method = "POST")
{
    QFuture<Result<ApiReply>> reply = BasicApiProvider::instance().jsonApi(endpoint, method, body, true);
    QDeadlineTimer deadline(replyMs);
    while (!reply.isFinished() && !deadline.hasExpired())
        QTest::qWait(20);
    return reply.isFinished() ? reply.result() : Result<ApiReply>::fail(QStringLiteral("no outcome"));
}

QJsonObject one(const QString &model, const QCborMap &where)
{
    const Result<ApiReply> reply = send(QStringLiteral("common/getOne"),
                                        {{QStringLiteral("useModel"), model}, {QStringLiteral("useWhere"), where}});
    return reply ? reply.value().body[QStringLiteral("data")].toObject() : QJsonObject{};
}

int countOf(const QString &model, const QCborMap &where)
{
    const Result<ApiReply> reply = send(
        QStringLiteral("common/getAll"),
        {{QStringLiteral("useModel"), model}, {QStringLiteral("useWhere"), where}, {QStringLiteral("useLimit"), 100}});
    return reply ? int(reply.value().body[QStringLiteral("data")][QStringLiteral("docs")].toArray().size()) : -1;
}

QString idOf(const QJsonObject &record) { return record[QStringLiteral("_id")].toString(); }

// The cable between the two hosts, set through its management socket: "delay 200+50", "loss 100".
bool setCable(const QByteArray &command)
{
    QLocalSocket cable;
    cable.connectToServer(qEnvironmentVariable("HALL_CABLE"));
    if (!cable.waitForConnected(5000))
        return false;
    cable.write(command + "\n");
    return cable.waitForBytesWritten(5000) && cable.waitForReadyRead(5000);
}

} // namespace

// The desk on its own host of the hall (run by hall_desk.sh): started with no camp server named, it
// lists the server the hall announces, shows the code the server printed, pairs and signs in over HTTPS.
// Then the camp's road goes from that desk to the server, over a good cable, a bad one and one pulled
// out for a while: reception registers and tokens a patient, allocates a case taker, the cabin
// prescribes, the pharmacy takes a print batch and its slips.
class HallDesk : public QObject
{
    Q_OBJECT

    QTemporaryDir m_settings;
    QString m_admin;
    QString m_cabin;

    bool signIn(const QString &user, QString &token)
    {
        const Result<ApiReply> reply =
            send(QStringLiteral("entry/signIn"),
                 {{QStringLiteral("deviceInfo"), QCborMap{}},
                  {QStringLiteral("loginType"), QStringLiteral("Admin")},
                  {QStringLiteral("countryCode"), QStringLiteral("91")},
                  {QStringLiteral("regContact"), qEnvironmentVariable("CURAVEL_DEMO_CONTACT")},
                  {QStringLiteral("loginUserName"), user},
                  {QStringLiteral("loginPassword"), qEnvironmentVariable("CURAVEL_DEMO_PASSWORD")}});
        token = reply ? CommonUtils::jsonToText(reply.value().body[QStringLiteral("data")]) : QString();
        return !token.isEmpty();
    }
    static void actAs(const QString &token) { CommonUtils::setMyStorage(QStringLiteral("token"), token); }

    // The cabin's save as the road runs it: given the save, which answers with its failure or nothing.
    using Prescribing = std::function<void(const std::function<QString()> &save)>;
    static void saveOnce(const std::function<QString()> &save) { QCOMPARE(save(), QString()); }

    // The road of one patient.
    void walkTheRoad(const QString &name, const Prescribing &prescribe = saveOnce)
    {
        actAs(m_admin);
        const QJsonObject category = one(QStringLiteral("DistanceCategory"), {{QStringLiteral("status"), 1}});
        const QJsonObject doctor = one(QStringLiteral("Doctor"), {{QStringLiteral("status"), 1}});
        const QString series = one(QStringLiteral("BusinessInfo"), {})[QStringLiteral("newCampSeries")].toString();
        const QString cabinId =
            idOf(one(QStringLiteral("AdminStaff"), {{QStringLiteral("staffContact"), QStringLiteral("01")}}));
        const QString prescriber = idOf(one(QStringLiteral("Prescriber"), {{QStringLiteral("cabinNumber"), cabinId}}));
        QVERIFY(!idOf(category).isEmpty() && !idOf(doctor).isEmpty() && !series.isEmpty() && !prescriber.isEmpty());

        const auto done = [](const Result<ApiReply> &reply) { return reply ? QString() : reply.error(); };
        QCOMPARE(done(send(QStringLiteral("common/insertOne"),
                           {{QStringLiteral("useModel"), QStringLiteral("Patient")},
                            {QStringLiteral("useMessage"), QStringLiteral("Patient Info")},
                            {QStringLiteral("useData"),
                             QCborMap{{QStringLiteral("profileImage"), QString()},
                                      {QStringLiteral("patientName"), name},
                                      {QStringLiteral("favourOf"), QStringLiteral("S/O")},
                                      {QStringLiteral("favourName"), QStringLiteral("Kartar Singh")},
                                      {QStringLiteral("contactNo"), QStringLiteral("9812345678")},
                                      {QStringLiteral("patientDob"), QStringLiteral("1980-01-01")},
                                      {QStringLiteral("additionalContactNo"), QString()},
                                      {QStringLiteral("district"), QStringLiteral("Ludhiana")},
                                      {QStringLiteral("preferredLanguage"), QStringLiteral("HINDI")},
                                      {QStringLiteral("distanceCategory"), idOf(category)}}}})),
                 QString());
        const QString patient = idOf(one(QStringLiteral("Patient"), {{QStringLiteral("patientName"), name}}));
        QVERIFY(!patient.isEmpty());
        QCOMPARE(
            done(send(
                QStringLiteral("custom/assignTokenNewPatient"),
                {{QStringLiteral("patientId"), patient},
                 {QStringLiteral("distanceCategoryId"), idOf(category)},
                 {QStringLiteral("limitFromNew"), CommonUtils::jsonToText(category[QStringLiteral("limitFromNew")])},
                 {QStringLiteral("limitToNew"), CommonUtils::jsonToText(category[QStringLiteral("limitToNew")])}})),
            QString());
        QCOMPARE(done(send(QStringLiteral("custom/assignAllocatedNo"),
                           {{QStringLiteral("patientId"), patient},
                            {QStringLiteral("campNumber"), QStringLiteral("1")},
                            {QStringLiteral("campSeries"), series},
                            {QStringLiteral("doctor"), idOf(doctor)}})),
                 QString());
        actAs(m_cabin);
        prescribe([&] {
            return done(send(QStringLiteral("custom/savePatientPrescription"),
                             {{QStringLiteral("specialInstructions"), QStringLiteral("Avoid coffee")},
                              {QStringLiteral("complaints"), QStringLiteral("Knee pain")},
                              {QStringLiteral("visitDetails"), QStringLiteral("Knee pain for a month")},
                              {QStringLiteral("prescribedBy"), prescriber},
                              {QStringLiteral("patientId"), patient},
                              {QStringLiteral("campSeries"), series},
                              {QStringLiteral("patientType"), QStringLiteral("NEW")},
                              {QStringLiteral("isVideoGraphyRequired"), false},
                              {QStringLiteral("videoGraphyRemarks"), QString()},
                              {QStringLiteral("isRepeat"), false},
                              {QStringLiteral("repeatHelper"), QCborMap{}}}));
        });
        if (QTest::currentTestFailed())
            return;

        actAs(m_admin);
        const QString window = CommonUtils::jsonToText(
            one(QStringLiteral("Patient"), {{QStringLiteral("_id"), patient}})[QStringLiteral("rxWindow")]);
        const Result<ApiReply> batch =
            send(QStringLiteral("custom/createPrintBatch"), {{QStringLiteral("window"), window}});
        QVERIFY2(batch, qPrintable(batch.error()));
        const QString batchId = CommonUtils::jsonToText(batch.value().body[QStringLiteral("data")]);
        // The slips come as the print screen asks for them: the document's own bytes, over the pin.
        QFuture<Result<ApiReply>> document = BasicApiProvider::instance().documentApi(
            QStringLiteral("share/getPdf"),
            {{QStringLiteral("selectedType"), QStringLiteral("medicineSlip")}, {QStringLiteral("batchId"), batchId}});
        QDeadlineTimer deadline(replyMs);
        while (!document.isFinished() && !deadline.hasExpired())
            QTest::qWait(20);
        QVERIFY2(document.isFinished() && document.result(),
                 qPrintable(document.isFinished() ? document.result().error() : QStringLiteral("no outcome")));
        const QByteArray pdf = document.result().value().raw;
        QVERIFY2(pdf.startsWith("%PDF-"), pdf.left(40).constData());

        // What the server holds: one patient, one prescription, in the batch just taken.
        QCOMPARE(countOf(QStringLiteral("Patient"), {{QStringLiteral("patientName"), name}}), 1);
        QCOMPARE(countOf(QStringLiteral("Prescription"), {{QStringLiteral("patientId"), patient}}), 1);
        QCOMPARE(CommonUtils::jsonToText(
                     one(QStringLiteral("Patient"), {{QStringLiteral("_id"), patient}})[QStringLiteral("printBatch")]),
                 batchId);
    }

private slots:
    void findsPairsAndSignsIn()
    {
        QStandardPaths::setTestModeEnabled(true);
        // Both settings files empty: nothing names the server.
        for (const QString name : {QStringLiteral("curavel.conf"), QStringLiteral("client.conf")}) {
            QFile file(m_settings.filePath(name));
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        qputenv("CURAVEL_CONFIG", m_settings.filePath(QStringLiteral("curavel.conf")).toUtf8());
        qputenv("CURAVEL_INSTALLATION_CONFIG", m_settings.filePath(QStringLiteral("client.conf")).toUtf8());
        qunsetenv("CURAVEL_SERVER_URL");
        BasicApiProvider::instance().reloadSettings();

        AppDriver app;
        QVERIFY(app.start(QStringLiteral("/login")));
        QTRY_VERIFY_WITH_TIMEOUT(app.item(QStringLiteral("campServer0")), 15000);
        const QString listed = app.item(QStringLiteral("campServer0"))->property("text").toString();
        QVERIFY2(listed.startsWith(QStringLiteral("Curavel on hall-server")) &&
                     listed.endsWith(QStringLiteral("https://10.77.0.1:8443")),
                 qPrintable(listed));
        QVERIFY(app.click(QStringLiteral("campServer0")));
        QTRY_VERIFY_WITH_TIMEOUT(app.item(QStringLiteral("campServerCode"))->isVisible(), 15000);
        QCOMPARE(app.item(QStringLiteral("campServerCode"))->property("text").toString(),
                 qEnvironmentVariable("HALL_SERVER_CODE"));
        QVERIFY(app.click(QStringLiteral("campServerPair")));
        QTRY_VERIFY(!app.object(QStringLiteral("campServerPicker"))->property("visible").toBool());

        QVERIFY(app.type(QStringLiteral("regContactInput"), qEnvironmentVariable("CURAVEL_DEMO_CONTACT")));
        QVERIFY(app.type(QStringLiteral("loginUserNameInput"), qEnvironmentVariable("CURAVEL_DEMO_USER")));
        QVERIFY(app.type(QStringLiteral("loginPasswordInput"), qEnvironmentVariable("CURAVEL_DEMO_PASSWORD")));
        QVERIFY(app.click(QStringLiteral("signInButton")));
        QTRY_COMPARE_WITH_TIMEOUT(AppNavigator::instance().routes(), QStringList{QStringLiteral("/dashboard")}, 15000);
        m_admin = CommonUtils::getMyStorage(QStringLiteral("token")).toString();
        QVERIFY(signIn(QStringLiteral("01"), m_cabin));
    }

    void walksTheRoadOverTheHallCable() { walkTheRoad(QStringLiteral("Harbans Kaur")); }

    // A crowded hall's radio: slow, uneven and losing packets.
    void walksTheRoadOverABadCable()
    {
        QVERIFY(setCable("delay 200+50") && setCable("loss 2"));
        walkTheRoad(QStringLiteral("Gurnam Singh"));
        QVERIFY(setCable("delay 0") && setCable("loss 0"));
    }

    // The cable is cut as the cabin saves, for longer than the desk waits for an answer (in the test
    // a few seconds, the desk waiting half of them): the desk says the server did not answer, and once
    // the cable is back the cabin's second press leaves one prescription, whether the first save never
    // reached the server or only its answer was lost.
    void walksTheRoadThroughACutCable_data()
    {
        QTest::addColumn<QString>("patient");
        QTest::addColumn<QByteArray>("cut");
        QTest::newRow("both ways") << QStringLiteral("Jaswinder Kaur") << QByteArray("loss 100");
        QTest::newRow("answers only") << QStringLiteral("Baldev Singh") << QByteArray("loss LR 100");
    }
    void walksTheRoadThroughACutCable()
    {
        QFETCH(QString, patient);
        QFETCH(QByteArray, cut);
        const BasicApiProvider::TimeOuts usual = BasicApiProvider::instance().timeOuts();
        const int cutMs = qEnvironmentVariableIntValue("HALL_DROP_SECONDS") * 1000;
        walkTheRoad(patient, [&](const std::function<QString()> &save) {
            BasicApiProvider::instance().setTimeOuts(
                {.json = std::min(usual.json, std::chrono::milliseconds(cutMs / 2)), .files = usual.files});
            QVERIFY(setCable(cut));
            QElapsedTimer cutFor;
            cutFor.start();
            QCOMPARE(save(), QStringLiteral("The server did not answer in time. Check the connection and try again."));
            QTest::qWait(std::max(0, cutMs - int(cutFor.elapsed())));
            QVERIFY(setCable("loss 0"));
            BasicApiProvider::instance().setTimeOuts(usual);
            QCOMPARE(save(), QString());
        });
    }
};

QTEST_MAIN(HallDesk)
#include "hall_desk.moc"
