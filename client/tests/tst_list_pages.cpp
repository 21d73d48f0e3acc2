#include "dataModels/patient_records.h"
#include "lockedFiles/api_service.h"
#include "lockedFiles/common_tabs_handler.h"
#include "lockedFiles/common_utils.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QtQml/qqmlextensionplugin.h>
#include <QtTest>

#include <memory>

Q_IMPORT_QML_PLUGIN(CuravelPlugin)

namespace {

constexpr int pageSize = 5;
// The demo camp's new patients (those with patientType "NEW"), by name.
constexpr int newPatients = 14;

template <typename T>
T await(QFuture<T> future)
{
    if (!QTest::qWaitFor([&] { return future.isFinished(); }, 20000))
        qFatal("A request did not finish");
    return future.result();
}

// The real camp server with the demo camp, on a free loopback port over a fresh data folder.
class CampServer
{
public:
    CampServer()
    {
        const QString binary = QStringLiteral(CURAVEL_SERVER_BINARY);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("CURAVEL_DEMO_PASSWORD", password);

        QProcess demo;
        demo.setProcessEnvironment(environment);
        demo.start(binary, {"demo", "--data", m_data.path()});
        if (!demo.waitForFinished(60000) || demo.exitCode() != 0)
            qFatal("curavel-server demo failed: %s", demo.readAllStandardError().constData());
        m_login = QJsonDocument::fromJson(demo.readAllStandardOutput()).object();

        m_process.setProcessEnvironment(environment);
        m_process.start(binary, {"serve", "--data", m_data.path(), "--listen", "127.0.0.1", "--port", "0"});
        static const QRegularExpression listening("listening on [0-9.]+:(\\d+)");
        QRegularExpressionMatch match;
        while (!(match = listening.match(QString::fromUtf8(m_output))).hasMatch()) {
            if (!m_process.waitForReadyRead(20000))
                qFatal("curavel-server serve did not start: %s", m_process.readAllStandardError().constData());
            m_output += m_process.readAllStandardOutput();
        }
        m_url = QUrl("http://127.0.0.1:" + match.captured(1));
    }

    ~CampServer()
    {
        m_process.kill();
        m_process.waitForFinished();
    }

    QUrl url() const { return m_url; }

    // The login document of the demo camp's administrator.
    QJsonObject signInDocument() const
    {
        QJsonObject document = m_login;
        document.insert("loginType", "Admin");
        document.insert("countryCode", "91");
        return document;
    }

    static inline const QString password = QStringLiteral("list-pages-demo-password");

private:
    QTemporaryDir m_data;
    QProcess m_process;
    QByteArray m_output;
    QJsonObject m_login;
    QUrl m_url;
};

// A list of the camp's patients: new ones on tab 1, returning ones on tab 2, searched by name and
// district, five to a page.
class PatientPages : public ListPageController
{
public:
    PatientPages() : ListPageController(2) {}

    void onInit() override
    {
        setupTab<PatientInfo>(0, "New Patients", baseQuery(), pageSize, QLatin1StringView("PatientInfo"));
        setupTab<PatientInfo>(1, "Old Patients", baseQuery(), pageSize, QLatin1StringView("PatientInfo"));
        setSpreadsheetName("NewPatients");
    }

    QStringList names(int tab) const
    {
        QStringList names;
        for (const PatientInfo &patient : this->tab(tab).rows->records<PatientInfo>())
            names.append(patient.patientName);
        return names;
    }

protected:
    QStringList searchFields(int) const override { return {"patientName", "district"}; }
    QJsonArray ownFilters(int tab) const override
    {
        return {QJsonObject{{"patientType", tab == 0 ? "NEW" : "OLD"}}};
    }
    QStringList excelCaptions() const override { return {"Patient Name", "Address"}; }
    QStringList excelValues(int row) const override
    {
        const PatientInfo &patient = tab(0).rows->records<PatientInfo>().at(row);
        return {patient.patientName, patient.district};
    }

private:
    static QJsonObject baseQuery()
    {
        return {{"useModel", "Patient"}, {"useWhere", QJsonObject()}, {"useSort", "patientName"},
                {"useLimit", pageSize}, {"useMessage", "Patient Info"}};
    }
};

QJsonObject regex(const QString &text)
{
    return {{"$regex", text}, {"$options", "i"}};
}

} // namespace

class TestListPages : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    std::unique_ptr<CampServer> m_server;
    std::unique_ptr<PatientPages> m_pages;
    BasicApiProvider &api = BasicApiProvider::instance();

    void useServer(const QUrl &url)
    {
        qputenv("CURAVEL_SERVER_URL", url.toString().toUtf8());
        api.reloadSettings();
        QVERIFY2(api.settingsError().isEmpty(), qPrintable(api.settingsError()));
    }

    // Starts the list as its screen would and waits for the first page.
    void open()
    {
        m_pages = std::make_unique<PatientPages>();
        m_pages->onInit();
        m_pages->onReady();
        QVERIFY(m_pages->isLoadingTab1());
        settle();
    }

    void settle()
    {
        QTRY_VERIFY_WITH_TIMEOUT(!m_pages->isLoadingTab1() && !m_pages->isLoadingTab2(), 20000);
    }

private slots:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        qputenv("CURAVEL_CONFIG", m_dir.filePath("curavel.conf").toUtf8());
        QFile config(m_dir.filePath("curavel.conf"));
        QVERIFY(config.open(QIODevice::WriteOnly));
        config.close();
        CommonUtils::openStores(m_dir.path());

        m_server = std::make_unique<CampServer>();
        useServer(m_server->url());
        const Result<ApiReply> login = await(api.jsonApi("entry/signIn", "POST", m_server->signInDocument(), false));
        QVERIFY2(login, qPrintable(login.error()));
        QVERIFY(CommonUtils::setMyStorage("token", login.value().body.toObject().value("data").toString()));
    }

    void cleanupTestCase()
    {
        m_pages.reset();
        m_server.reset();
    }

    void pagesFollowEachOtherToTheEnd()
    {
        open();
        QCOMPARE(m_pages->tab1Data()->count(), pageSize);
        QCOMPARE(m_pages->tab1UsePage(), 2);
        QVERIFY(m_pages->tab1MoreData());
        const QJsonObject sent{
            {"useModel", "Patient"}, {"useSort", "patientName"}, {"useMessage", "Patient Info"},
            {"useWhere", QJsonObject{{"$and", QJsonArray{QJsonObject{{"patientType", "NEW"}},
                                                         QJsonObject{{"status", 1}}}}}},
            {"useLimit", pageSize}, {"usePage", 1}};
        QCOMPARE(m_pages->fetchTab1(), sent);

        m_pages->loadMore(0);
        settle();
        m_pages->loadMore(0);
        QVERIFY(m_pages->isLoadingTab1());
        settle();
        QCOMPARE(m_pages->fetchTab1().value("usePage").toInt(), 3);
        QVERIFY(!m_pages->tab1MoreData());
        QCOMPARE(m_pages->tab1UsePage(), 3);

        const QStringList names = m_pages->names(0);
        QCOMPARE(names.size(), newPatients);
        QStringList sorted = names;
        sorted.sort();
        QCOMPARE(names, sorted);
        QCOMPARE(QSet<QString>(names.begin(), names.end()).size(), newPatients);

        // The end has been reached: nothing more is asked for.
        m_pages->loadMore(0);
        QVERIFY(!m_pages->isLoadingTab1());
        QCOMPARE(m_pages->tab1Data()->count(), newPatients);
        QCOMPARE(m_pages->tab2Data()->count(), 0);
    }

    void searchRunsOnSubmitAndAClearedBoxReloads()
    {
        open();
        m_pages->editSearch(0, "LUDH");
        QVERIFY(!m_pages->isLoadingTab1());
        QCOMPARE(m_pages->tab1SearchText(), "LUDH");
        QCOMPARE(m_pages->tab1Data()->count(), pageSize);

        m_pages->submitSearch(0);
        QVERIFY(m_pages->isLoadingTab1());
        QCOMPARE(m_pages->tab1Data()->count(), 0);
        settle();
        const QJsonArray where = m_pages->fetchTab1().value("useWhere").toObject().value("$and").toArray();
        QCOMPARE(where.first().toObject(),
                 QJsonObject({{"$or", QJsonArray{QJsonObject{{"patientName", regex("LUDH")}},
                                                 QJsonObject{{"district", regex("LUDH")}}}}}));
        QCOMPARE(m_pages->tab1Data()->count(), 4);
        for (const PatientInfo &patient : m_pages->tab1Data()->records<PatientInfo>())
            QCOMPARE(patient.district, "ludhiana");

        m_pages->editSearch(0, "");
        QVERIFY(m_pages->isLoadingTab1());
        settle();
        QCOMPARE(m_pages->tab1Data()->count(), pageSize);
        QCOMPARE(m_pages->fetchTab1().value("useWhere").toObject().value("$and").toArray().size(), 2);
    }

    void choosingALoadingTabSendsNoSecondRequest()
    {
        m_pages = std::make_unique<PatientPages>();
        m_pages->onInit();
        m_pages->onReady();
        QVERIFY(m_pages->isLoadingTab1());
        m_pages->selectTab(0, true);
        QVERIFY(!m_pages->resetThenFetchNewData(0, "server"));
        m_pages->selectTab(1, true);
        QCOMPARE(m_pages->selectedTab(), 1);
        QVERIFY(m_pages->isLoadingTab2());
        settle();
        // One first page each: a second request would have doubled the rows.
        QCOMPARE(m_pages->tab1Data()->count(), pageSize);
        QCOMPARE(m_pages->tab1UsePage(), 2);
        QCOMPARE(m_pages->tab2Data()->count(), pageSize);
        for (const PatientInfo &patient : m_pages->tab2Data()->records<PatientInfo>())
            QCOMPARE(patient.patientType, "OLD");
    }

    void aFailedPageKeepsRowsAndPageNumber()
    {
        open();
        QTcpServer closed;
        QVERIFY(closed.listen(QHostAddress::LocalHost));
        const quint16 port = closed.serverPort();
        closed.close();
        useServer(QUrl("http://127.0.0.1:" + QString::number(port)));
        QSignalSpy notices(&api, &BasicApiProvider::notice);

        m_pages->loadMore(0);
        settle();
        useServer(m_server->url());
        QCOMPARE(notices.size(), 1);
        QCOMPARE(m_pages->tab1Data()->count(), pageSize);
        QCOMPARE(m_pages->tab1UsePage(), 2);
        QVERIFY(m_pages->tab1MoreData());

        // The same page is asked for again.
        m_pages->loadMore(0);
        settle();
        QCOMPARE(m_pages->tab1Data()->count(), 2 * pageSize);
        QCOMPARE(m_pages->tab1UsePage(), 3);
    }

    void theExportHoldsTheLoadedRows()
    {
        open();
        const Xlsx::Rows table = m_pages->prepareExcel();
        QCOMPARE(table.size(), 3 + pageSize);
        QCOMPARE(table.at(0), Xlsx::Row({"", "", "New Patients"}));
        QCOMPARE(table.at(1), Xlsx::Row({"#", "Patient Name", "Address"}));
        const PatientInfo &first = m_pages->tab1Data()->records<PatientInfo>().first();
        QCOMPARE(table.at(2), Xlsx::Row({qint64(1), first.patientName, first.district}));
        QCOMPARE(table.last(), Xlsx::Row({"", "", ""}));
    }
};

QTEST_MAIN(TestListPages)
#include "tst_list_pages.moc"
