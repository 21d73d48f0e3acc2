#include "catalogues/catalogues.h"
#include "forms/entry/picture_folder_model.h"
#include "forms/fields/form_model.h"
#include "navigation/app_navigator.h"
#include "network/api_utils.h"
#include "records/date_time_handler.h"
#include "records/patient_records.h"
#include "records/prescription_records.h"
#include "records/record_fields.h"
#include "screens/directPrescription/direct_prescription_controller.h"
#include "screens/memberMedicalInfo/member_medical_info_controller.h"
#include "screens/timeline/timeline_controller.h"
#include "support/app_driver.h"
#include "support/camp_server.h"
#include "support/open_screen.h"
#include "support/screenshots.h"
#include "support/signed_in.h"
#include "widgets/circle_image.h"

#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QtQml/qqmlextensionplugin.h>
#include <QtTest>

#include <memory>

Q_IMPORT_QML_PLUGIN(CuravelPlugin)

using namespace Qt::StringLiterals;

namespace {

constexpr int serverMs = 30000;

TimelineController *timeline() { return openScreen<TimelineController>("TimelineController"); }
MemberMedicalInfoController *media() { return openScreen<MemberMedicalInfoController>("MemberMedicalInfoController"); }
DirectPrescriptionController *direct()
{
    return openScreen<DirectPrescriptionController>("DirectPrescriptionController");
}

QString firstChoice(const QVariantList &choices) { return choices.value(0).toMap().value("id").toString(); }

} // namespace

// A patient's timeline, his direct prescriptions and his medical pictures against the real camp
// server.
class TestTimelineMedia : public QObject
{
    Q_OBJECT

    std::unique_ptr<CampServer> m_server;
    std::unique_ptr<AppDriver> m_app;
    QTemporaryDir m_pictures;

    // The first patient matching `where` as the client reads him from a list.
    QVariantMap patient(const QJsonObject &where) const
    {
        const CampServer::Answer answer =
            m_server->call("POST", "common/getAll", {{"useModel", "Patient"}, {"useWhere", where}, {"useLimit", 1}},
                           m_server->login(m_server->demoUser()));
        const ApiReply reply{answer.body, QJsonDocument(answer.body).toJson(QJsonDocument::Compact)};
        const Result<QList<PatientInfo>> patients = ApiUtils::apiJsonHelper<PatientInfo>(reply, "PatientInfo"_L1);
        return patients && !patients.value().isEmpty() ? toVariantMap(patients.value().first()) : QVariantMap();
    }

    void signIn(const QString &user)
    {
        m_app.reset();
        m_app = std::make_unique<AppDriver>();
        QVERIFY(openSignedIn(*m_app, *m_server, user, "/home-page"));
        QTRY_COMPARE(m_app->currentView(), "homePageView");
    }

    void openTimeline(const QVariantMap &patient)
    {
        AppNavigator::instance().toNamed("/timeline", {{"patientData", patient}});
        QTRY_COMPARE(m_app->currentView(), "timelineView");
        QTRY_VERIFY_WITH_TIMEOUT(!timeline()->tab1()->isLoading() && !timeline()->tab1()->moreData(), serverMs);
    }

    void openMedia(const QVariantMap &patient, const QString &title)
    {
        AppNavigator::instance().toNamed("/member-medical-info", {{"patientData", patient}, {"selectedTitle", title}});
        QTRY_COMPARE(m_app->currentView(), "memberMedicalInfoView");
        QTRY_VERIFY_WITH_TIMEOUT(!media()->tab1()->isLoading() && !media()->tab1()->moreData(), serverMs);
    }

    QJsonObject storedMedia(const QString &memberId, const QString &entryType, const QString &date,
                            const QString &remarks) const
    {
        return m_server
            ->call("POST", "common/insertOne",
                   {{"useModel", "MemberMedia"},
                    {"useData",
                     QJsonObject{{"profileImage", "stored-elsewhere.jpg"},
                                 {"memberId", memberId},
                                 {"entryType", entryType},
                                 {"mediaDate", date},
                                 {"remarks", remarks}}}},
                   m_server->login(m_server->demoUser()))
            .body;
    }

private slots:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        START_CAMP_SERVER_FOR_CLIENT(m_server);
        QImage picture(640, 480, QImage::Format_RGB32);
        picture.fill(Qt::darkCyan);
        QVERIFY(picture.save(m_pictures.filePath("knee x-ray.jpg")));
    }

    void cleanupTestCase() { m_app.reset(); }

    // Items of one day share a heading, other days and the other kind of media are apart.
    void mediaAreGroupedByDay()
    {
        const QVariantMap patient = this->patient({{"patientName", "Joginder Singh"}});
        const QString id = patient.value("id").toString();
        QVERIFY(!id.isEmpty());
        storedMedia(id, "Report", "2026-03-04", "Blood sugar");
        storedMedia(id, "Report", "2026-03-05", "Knee x-ray");
        storedMedia(id, "Case Taking", "2026-03-05", "First visit notes");
        storedMedia(id, "Report", "2026-03-05", "Knee x-ray, side view");

        signIn(m_server->demoUser());
        openMedia(patient, "Report");
        QCOMPARE(media()->tab1()->title(), "Joginder Singh's Report Media");
        const QVariantList days = media()->dateGroups();
        QCOMPARE(days.size(), 2);
        QCOMPARE(days.at(0).toMap().value("heading").toString(), "05-Mar-2026");
        QCOMPARE(days.at(0).toMap().value("media").toList().size(), 2);
        QCOMPARE(days.at(1).toMap().value("heading").toString(), "04-Mar-2026");
        QCOMPARE(days.at(1).toMap().value("media").toList().size(), 1);
        QTRY_VERIFY(m_app->item("mediaDay"));
    }

    // A picture is chosen with the keyboard in the app's own chooser, uploaded, entered with its
    // remarks and then shown, read with the login token, under its day.
    void pictureIsUploadedAndShown()
    {
        media()->prepareInputForm("NEW");
        QTRY_COMPARE(m_app->currentView(), "commonAreaView");
        QVERIFY(m_app->click("saveFormButton")); // no picture yet: refused, nothing sent
        QCOMPARE(lastToast(), "Media File is Required");
        QVERIFY(m_app->closeToasts());

        QVERIFY(m_app->click("uploadImageArea"));
        QObject *chooser = m_app->object("pictureChooser");
        QVERIFY(chooser);
        QTRY_VERIFY(chooser->property("opened").toBool());
        PictureFolderModel *folders = chooser->findChild<PictureFolderModel *>();
        QVERIFY(folders);
        folders->openFolder(m_pictures.path());
        QCOMPARE(folders->rowCount(), 1);
        QVERIFY(saveScreenshots(m_app->window(), "picture-chooser"));
        QTest::keyClick(m_app->window(), Qt::Key_Return);
        QTRY_VERIFY2_WITH_TIMEOUT(media()->isFileSelected() && !media()->isFileUploading(), qPrintable(lastToast()),
                                  serverMs);
        QTRY_VERIFY(!chooser->property("visible").toBool());

        media()->form()->field("remarks")->edit("Knee x-ray after the camp");
        QVERIFY(m_app->click("saveFormButton"));
        QTRY_COMPARE_WITH_TIMEOUT(m_app->currentView(), "memberMedicalInfoView", serverMs);
        QTRY_VERIFY_WITH_TIMEOUT(!media()->tab1()->isLoading(), serverMs);
        const QVariantMap today = media()->dateGroups().value(0).toMap();
        QCOMPARE(today.value("heading").toString(), DateTimeHandler::userDate(QDate::currentDate()));
        const QVariantMap item = today.value("media").toList().value(0).toMap();
        QCOMPARE(item.value("remarks").toString(), "Knee x-ray after the camp");
        QCOMPARE(item.value("profileImage").toString(), media()->firstImageName());
        QTRY_COMPARE_WITH_TIMEOUT(m_app->item("mediaThumbnail")->property("status").toInt(), int(CircleImage::Ready),
                                  serverMs);
        QVERIFY(saveScreenshots(m_app->window(), "member-medical-info"));
        QVERIFY(m_app->click("mediaItem"));
        QTRY_VERIFY(m_app->object("mediaPictureDialog")->property("opened").toBool());
        QTest::keyClick(m_app->window(), Qt::Key_Escape);
        QTRY_VERIFY(!m_app->object("mediaPictureDialog")->property("visible").toBool());
    }

    // "Add New" is offered only to accounts whose level holds the activity key.
    void addNewNeedsTheActivityKey_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<bool>("offered");
        QTest::newRow("cabin") << "1" << true;
        QTest::newRow("reception") << "reception" << false;
    }

    void addNewNeedsTheActivityKey()
    {
        QFETCH(QString, user);
        QFETCH(bool, offered);
        signIn(user);
        openTimeline(patient({{"patientName", "Joginder Singh"}}));
        QCOMPARE(timeline()->mayAddNew(), offered);
        QCOMPARE(m_app->item("addNewButton")->isVisible(), offered);
    }

    // Without a recorded prescriber the server refuses the direct prescription and says why; with
    // one it is saved in the series "DIRECT" and leads the reloaded timeline.
    void directPrescriptionAppearsOnTheTimeline()
    {
        signIn("1");
        openTimeline(patient({{"patientName", "Harbhajan Singh"}}));
        timeline()->addNew();
        QTRY_COMPARE(m_app->currentView(), "directPrescriptionView");
        QTRY_VERIFY(!direct()->busy());
        direct()->form()->field("visitDetails")->edit("Follow-up of knee pain");
        QVERIFY(m_app->click("savePrescriptionButton"));
        QTRY_VERIFY2_WITH_TIMEOUT(lastToast().contains("No Recorded Prescriber"), qPrintable(lastToast()), serverMs);
        QTRY_VERIFY(!direct()->busy());
        QCOMPARE(m_app->currentView(), "directPrescriptionView");
        QCOMPARE(direct()->form()->field("visitDetails")->value(), "Follow-up of knee pain");
        QVERIFY(AppNavigator::instance().back());
        QTRY_VERIFY(!direct());
        QVERIFY(AppNavigator::instance().back());
        QTRY_VERIFY(!timeline());

        openTimeline(patient({{"patientName", "Joginder Singh"}}));
        const int before = timeline()->tab1()->rowCount();
        timeline()->addNew();
        QTRY_COMPARE(m_app->currentView(), "directPrescriptionView");
        QTRY_VERIFY(!direct()->busy());
        FormModel *form = direct()->form();
        QVERIFY(!form->field("videoGraphyRemarks") && !form->field("prescribedBy") && !form->field("docFeedback"));
        form->field("cabinMedicine")->edit(firstChoice(Catalogues::instance().cabinMedicineChoices()));
        form->field("cabinPotency")->edit("200");
        form->field("cabinPosology")->edit(firstChoice(Catalogues::instance().cabinPosologyChoices()));
        form->field("visitDetails")->edit("Knee better, sleep still poor");
        QVERIFY(saveScreenshots(m_app->window(), "direct-prescription"));
        QVERIFY(m_app->click("savePrescriptionButton"));
        QTRY_COMPARE_WITH_TIMEOUT(m_app->currentView(), "timelineView", serverMs);
        QTRY_COMPARE(lastToast(), "Direct Prescription Saved For Joginder Singh");
        QTRY_VERIFY_WITH_TIMEOUT(!timeline()->tab1()->isLoading() && timeline()->tab1()->rowCount() == before + 1,
                                 serverMs);
        const PrescriptionInfo newest = timeline()->tab1()->rows()->records<PrescriptionInfo>().first();
        QCOMPARE(newest.campSeries, "DIRECT");
        QCOMPARE(newest.visitDetails, "Knee better, sleep still poor");
        QCOMPARE(newest.cabinPotency, "200");
        QVERIFY(saveScreenshots(m_app->window(), "timeline"));
    }

    // "Modify" rewrites the cabin medicine, instructions and visit details, and nothing else.
    void modifyChangesOnlyWhatItMay()
    {
        const QString id = timeline()->tab1()->rows()->records<PrescriptionInfo>().first().id;
        const QJsonObject before = m_server->stored("Prescription", {{"_id", id}});
        timeline()->modify(id);
        QTRY_COMPARE(m_app->currentView(), "commonAreaView");
        QVERIFY(!m_app->item("deleteFormButton") || !m_app->item("deleteFormButton")->isVisible());
        FormModel *form = timeline()->form();
        QCOMPARE(form->field("cabinPotency")->value(), "200");
        QCOMPARE(form->field("visitDetails")->value(), "Knee better, sleep still poor");
        form->field("cabinPotency")->edit("1M");
        form->field("specialInstructions")->edit("No coffee");
        QVERIFY(m_app->click("saveFormButton"));
        QTRY_COMPARE_WITH_TIMEOUT(m_app->currentView(), "timelineView", serverMs);

        const QJsonObject after = m_server->stored("Prescription", {{"_id", id}});
        QCOMPARE(after.value("cabinPotency").toString(), "1M");
        QCOMPARE(after.value("specialInstructions").toString(), "No coffee");
        for (const QString &key : before.keys()) {
            if (key != "cabinPotency" && key != "specialInstructions" && key != "updatedAt")
                QVERIFY2(after.value(key) == before.value(key), qPrintable(key));
        }
    }
};

QTEST_MAIN(TestTimelineMedia)
#include "tst_timeline_media.moc"
