/*
 * Drives the client's screens through one long session and checks the exact API requests they
 * send. The client talks to a recording proxy, which stands in front of a test server. Each row of
 * the table in steps() holds an action and its expected requests; requestDocuments clears the
 * proxy, runs the action, waits for traffic to settle and compares both lists. Rows depend on
 * earlier ones for the open screen, stored records and remembered ids, so they must run in table
 * order. Values known only at run time are kept in a shared hash and put into the expected bodies
 * just before the comparison.
 */
#include "dataModels/patient_records.h"
#include "dynamicFiles/catalogues.h"
#include "dynamicFiles/global_controller.h"
#include "dynamicFiles/main_binding.h"
#include "lockedFiles/api_service.h"
#include "lockedFiles/common_utils.h"
#include "lockedFiles/form_fields/form_model.h"
#include "modules/dashboard/dashboard_controller.h"
#include "modules/doctor/doctor_controller.h"
#include "modules/login/login_controller.h"
#include "modules/medicineDistance/medicine_distance_controller.h"
#include "modules/outerReception/outer_reception_controller.h"
#include "modules/preRegister/pre_register_controller.h"
#include "support/app_driver.h"
#include "support/camp_server.h"
#include "support/recording_proxy.h"

#include <QHash>
#include <QSysInfo>
#include <QThread>
#include <QtQml/qqmlextensionplugin.h>
#include <QtTest>

#include <algorithm>
#include <functional>
#include <memory>

// A statically linked QML plugin has to be imported by name, or its types are not registered with
// the engine.
Q_IMPORT_QML_PLUGIN(CuravelPlugin)

class TestRequestDocuments;
using Walk = TestRequestDocuments;

namespace {

// Upper limit in milliseconds for waits that depend on the server. The QTRY macros go on as soon
// as their condition holds, so the full time is spent only when something fails.
constexpr int serverMs = 30000;
// How long the walk listens after the expected requests for one that should not come.
constexpr int quietMs = 400;

// Selects the recorded requests that count and is cut off before comparing, so the table says
// common/getAll for /curavel/_api/common/getAll.
const QByteArray apiPrefix = "/curavel/_api/";

// A request as the table expects it; `body` may hold @name@ marks for values known only during the walk.
struct Expected
{
    QByteArray method;
    QByteArray endpoint;
    QByteArray body;
};

// One action of a new user, and every request it must send, in order.
struct Step
{
    const char *name;
    // The action gets the test object itself, to reach its helpers and remembered values. The
    // forward declaration above is enough here because only a reference is named.
    std::function<void(Walk &)> act;
    QList<Expected> requests;
};

} // namespace

// The requests of the built screens, captured at the network layer between the client and the real
// camp server while a new user walks through them, compared byte for byte with the documents written
// in the table below.
class TestRequestDocuments : public QObject
{
    Q_OBJECT

public:
    // Members are destroyed in reverse order, so the app goes before the proxy it talks to, and
    // the proxy before the server behind it. Keep this order when adding members.
    std::unique_ptr<CampServer> server;
    std::unique_ptr<RecordingProxy> proxy;
    std::unique_ptr<AppDriver> app;
    // Maps the name inside a mark, without its @ signs, to the text that replaces it. Steps add
    // entries as the walk goes on, and inserting a name again replaces the old value.
    QHash<QByteArray, QByteArray> values;

    // The result is dereferenced without a check, so call this only once the dashboard controller
    // exists, which here means after sign-in.
    static DashboardController &dashboard() { return *MainBinding::instance().find<DashboardController>(); }
    template <class C>
    static C *screen(const char *name)
    {
        // The cast gives null for a null object or one of another type. Steps that follow a screen
        // change therefore test the pointer inside a QTRY macro, which looks it up again on each
        // try.
        return qobject_cast<C *>(MainBinding::instance().existing(QString::fromLatin1(name)));
    }
    static MedicineDistanceController *medicines()
    {
        return screen<MedicineDistanceController>("MedicineDistanceController");
    }
    static DoctorController *doctors() { return screen<DoctorController>("DoctorController"); }
    static PreRegisterController *patients() { return screen<PreRegisterController>("PreRegisterController"); }

    // Remembers the `_id` of a stored record under `name` for the marks of later rows.
    void remember(const QByteArray &name, const QString &model, const QJsonObject &where)
    {
        // Reads the record back from the server, so call it after the save has finished and with
        // the values as stored, for example "Far Hills" where "far hills" was typed.
        values.insert(name, server->stored(model, where).value("_id").toString().toUtf8());
    }

    // An unknown name gives an empty string, which is also what openForm passes on for a new
    // record.
    QString idOf(const QByteArray &name) const { return QString::fromUtf8(values.value(name)); }

    using Typed = QList<QPair<QString, QString>>;

    // Opens the form of the screen's open tab: for a new record, or for the record remembered as `id`.
    void openForm(FormListController *screen, const QByteArray &id = {})
    {
        // The pointer was taken when the helper was called, so the wait covers loading but cannot
        // pick up a screen created later. The selected tab decides which kind of record the form
        // edits.
        QTRY_VERIFY(screen && !screen->tab(screen->selectedTab())->isLoading());
        screen->prepareInputForm(id.isEmpty() ? "NEW" : "EDIT", idOf(id));
        QTRY_COMPARE(app->currentView(), "commonAreaView");
    }

    // Types into the open form's fields, saves, and waits for the form to close.
    void save(const Typed &typed)
    {
        // Text is added to what a field already holds: typing 9 into a limit of 8500 gives 85009.
        // An empty list just saves the form as it stands.
        for (const auto &[input, text] : typed)
            QVERIFY2(app->type(input, text), qPrintable(input));
        QVERIFY(app->click("saveFormButton"));
        QTRY_VERIFY_WITH_TIMEOUT(app->currentView() != "commonAreaView", serverMs);
    }

    void edit(FormListController *screen, const QByteArray &id, const Typed &typed)
    {
        openForm(screen, id);
        save(typed);
    }

    // Deletes the record remembered as `id` through its form, confirming the question.
    void remove(FormListController *screen, const QByteArray &id)
    {
        openForm(screen, id);
        // The button may not exist yet when the form's view appears, so its presence is tested
        // before its visibility on each try.
        QTRY_VERIFY(app->item("deleteFormButton") && app->item("deleteFormButton")->isVisible());
        QVERIFY(app->closeToasts());
        QVERIFY(app->click("deleteFormButton"));
        // The question may take a moment to appear, so the confirming click is tried again until
        // it succeeds.
        QTRY_VERIFY(app->click("alertConfirm"));
        QTRY_VERIFY_WITH_TIMEOUT(app->currentView() != "commonAreaView", serverMs);
    }

private:
    QList<HttpRequest> apiRequests() const
    {
        QList<HttpRequest> sent;
        // Requests outside the API path are left out and do not affect the comparison.
        for (const HttpRequest &request : proxy->requests()) {
            if (request.path.startsWith(apiPrefix))
                sent.append(request);
        }
        return sent;
    }

    QByteArray filled(QByteArray body) const
    {
        // Replaces every occurrence of each known mark. The hash has no fixed order, so a value
        // must not contain another mark. A mark with no entry stays in the text and shows up as a
        // mismatch.
        for (auto it = values.cbegin(); it != values.cend(); ++it)
            body.replace("@" + it.key() + "@", it.value());
        return body;
    }

    static QByteArray described(const QList<QByteArray> &lines) { return lines.join("\n  "); }

    // Defined below the class because the table uses the document builders that follow it and
    // calls the members of the complete class.
    static const QList<Step> &steps();

private slots:
    void initTestCase()
    {
        // Points the standard paths at test locations, so that the run leaves the user's own
        // application data alone.
        QStandardPaths::setTestModeEnabled(true);
        START_CAMP_SERVER_FOR_CLIENT(server);
        proxy = std::make_unique<RecordingProxy>(server->url());
        // The proxy's address has to be in the environment before the settings are reloaded, and
        // both come before the app is created; otherwise requests could go past the proxy and not
        // be recorded.
        qputenv("CURAVEL_SERVER_URL", proxy->url().toString().toUtf8());
        BasicApiProvider::instance().reloadSettings();
        const int processors = QThread::idealThreadCount();
        // The sign-in body is expected to carry the processor count both as deviceId and as
        // deviceOsVersion. With 8 processors the text starts {"deviceId":8 and later has
        // "deviceOsVersion":8. The platform is fixed, so the expected text matches on Linux.
        values.insert("deviceInfo",
                      "{\"deviceId\":" + QByteArray::number(processors) + ",\"deviceName\":\"" +
                          QSysInfo::machineHostName().toUtf8() + "\",\"deviceOsVersion\":" +
                          QByteArray::number(processors) + ",\"devicePlatform\":\"Linux\"}");
        values.insert("contact", server->demoContact().toUtf8());
        values.insert("user", server->demoUser().toUtf8());
        values.insert("password", CampServer::demoPassword);
        app = std::make_unique<AppDriver>();
    }

    // Ends the client while the proxy and the server are still there to answer it.
    void cleanupTestCase() { app.reset(); }

    void requestDocuments_data()
    {
        QTest::addColumn<int>("step");
        // The row carries just an index into the table, which spares registering the step type
        // with Qt's meta-type system.
        for (int i = 0; i < steps().size(); ++i)
            QTest::newRow(steps()[i].name) << i;
    }

    // Each row runs on the state the rows before it left: together they are one walk.
    void requestDocuments()
    {
        QFETCH(int, step);
        const Step &row = steps().at(step);
        // Drops what earlier rows recorded, so that only requests seen from here on are compared.
        proxy->clear();
        row.act(*this);
        // A failed check inside an action or helper returns from that function only, and its
        // caller carries on. Asking here stops the row before it waits for requests that may not
        // come.
        QVERIFY(!QTest::currentTestFailed());
        // Waits for at least the expected number, not exactly that number, so that surplus
        // requests end the wait and are then reported by the comparison.
        QTRY_VERIFY_WITH_TIMEOUT(apiRequests().size() >= row.requests.size() && proxy->pending() == 0, serverMs);
        QTest::qWait(quietMs);
        // A request sent during the quiet time may still be waiting for its reply, which would
        // otherwise run into the next row.
        QTRY_VERIFY_WITH_TIMEOUT(proxy->pending() == 0, serverMs);

        QList<QByteArray> expected;
        // Marks are filled in only now, after the action, so a row can use values that its own
        // action stored, as sign-in does with staffId.
        for (const Expected &request : row.requests)
            expected.append(request.method + " " + request.endpoint + " " + filled(request.body));
        QList<QByteArray> sent;
        for (const HttpRequest &request : apiRequests())
            sent.append(request.method + " " + request.path.mid(apiPrefix.size()) + " " + request.body);
        // Requests in flight together may reach the server in either order.
        std::sort(expected.begin(), expected.end());
        std::sort(sent.begin(), sent.end());
        // Sorting gives up the check on order but not on number: a request sent twice still makes
        // the lists differ.
        QVERIFY2(sent == expected, "\nsent:\n  " + described(sent) + "\nexpected:\n  " + described(expected));
    }
};

namespace {

// The documents the screens share, with the parts that differ as arguments.
QByteArray regex(const QByteArray &field, const QByteArray &text)
{
    // For district and lud this gives {"district":{"$regex":"lud","$options":"i"}}. The text goes
    // in unescaped, so it must not contain quotes or backslashes.
    return "{\"" + field + "\":{\"$regex\":\"" + text + "\",\"$options\":\"i\"}}";
}

QByteArray anyOf(const QList<QByteArray> &fields, const QByteArray &text)
{
    // The alternatives keep the order of the fields, which matters because bodies are compared as
    // bytes and not as parsed JSON.
    QList<QByteArray> alternatives;
    for (const QByteArray &field : fields)
        alternatives.append(regex(field, text));
    return "{\"$or\":[" + alternatives.join(',') + "]}";
}

// A page request: model, sort, message, then {"$and": filters}, page size and page.
QByteArray page(const QByteArray &model, const QByteArray &sort, const QByteArray &message,
                const QList<QByteArray> &filters, int limit, int page = 1)
{
    // The sort is inserted as raw JSON, so a plain field name must bring its own quotes, while
    // model and message get theirs here.
    return "{\"useModel\":\"" + model + "\",\"useSort\":" + sort + ",\"useMessage\":\"" + message +
        "\",\"useWhere\":{\"$and\":[" + filters.join(',') + "]},\"useLimit\":" + QByteArray::number(limit) +
        ",\"usePage\":" + QByteArray::number(page) + "}";
}

QByteArray withKeys(const QByteArray &document, const QByteArray &keys)
{
    // Cuts the closing brace and puts it back after the new keys: {"a":1} with "b":2 becomes
    // {"a":1,"b":2}. The document must already hold a key, or the added comma would make it
    // invalid.
    return document.left(document.size() - 1) + "," + keys + "}";
}

QByteArray inserted(const QByteArray &listQuery, const QByteArray &useData)
{
    // A save repeats the query of the list it was opened from and adds the data to it, so the two
    // share one builder.
    return withKeys(listQuery, "\"useData\":" + useData);
}

QByteArray updated(const QByteArray &listQuery, const QByteArray &useData, const QByteArray &id)
{
    // Takes the name of a remembered value and not the id itself; medicineId becomes @medicineId@
    // and is replaced when the row is compared.
    return withKeys(listQuery, "\"useData\":" + useData + ",\"useUpdateWhere\":\"@" + id + "@\"");
}

QByteArray softDeleted(const QByteArray &listQuery, const QByteArray &id)
{
    // Deleting is an update that sets status to 0. The lists in the table ask for status 1, so the
    // record drops out of them without being removed.
    return withKeys(listQuery,
                    "\"useData\":{\"status\":0},\"useUpdateWhere\":\"@" + id +
                        "@\",\"skipMiddleWare\":true,\"isDelete\":true");
}

const QByteArray active = R"({"status":1})";

// One request that loads three lists. It is expected at sign-in, when the doctor or distance
// category list is opened, and after each change to either, but not after changes to medicine
// values.
const Expected catalogues{"POST", "common/getMultipleAll",
                          R"({"useData":[)"
                          R"({"useModel":"Doctor","useWhere":{"status":1},"useSort":"doctorName"},)"
                          R"({"useModel":"DistanceCategory","useWhere":{"status":1},"useSort":"distanceCategory"},)"
                          R"({"useModel":"Prescriber","useWhere":{"status":1},"useSort":"prescriberName"}]})"};
// Expected together with the request above in each row that has it, but as a separate call to
// another endpoint.
const Expected medicineCatalogue{"POST", "common/getAll",
                                 R"({"useModel":"MedicineInfo","useWhere":{"status":1},"useSort":"valueName"})"};

QByteArray medicinePage(const QByteArray &type, const QList<QByteArray> &search = {}, int pageNumber = 1)
{
    // The type filter comes first, then any search, then the status. The page size of 100 is what
    // the seeding in the first medicine step is matched to.
    return page("MedicineInfo", "\"valueName\"", "Medicine Info",
                QList<QByteArray>{"{\"valueType\":\"" + type + "\"}"} + search + QList<QByteArray>{active}, 100,
                pageNumber);
}

QByteArray categoryPage(const QList<QByteArray> &search = {})
{
    return page("DistanceCategory", "\"distanceCategory\"", "Distance Category", search + QList<QByteArray>{active},
                1000);
}

QByteArray doctorPage() { return page("Doctor", "\"doctorName\"", "Case Taker Info", {active}, 1000); }

const QList<QByteArray> patientSearchFields{"patientName",         "favourName",     "contactNo",
                                            "additionalContactNo", "tokenNoDisplay", "allocatedNoDisplay",
                                            "rxNoDisplay",         "district"};

QByteArray newPatientPage(const QList<QByteArray> &search = {})
{
    // Here the search goes in front of the type filter, the reverse of the medicine list. The
    // position is part of what is checked.
    return page("Patient", "\"patientName\"", "Patient Info",
                search + QList<QByteArray>{R"({"patientType":"NEW"})", active}, 500);
}

QByteArray outerReceptionPage()
{
    // Asks for the same patients as the new patient list, narrowed by one more filter on the level
    // and with a page size of 1000 instead of 500.
    return page("Patient", "\"patientName\"", "Patient Info",
                {R"({"patientType":"NEW"})", R"({"patientLevel":"PREREG"})", active}, 1000);
}

QByteArray districtTypeAhead(const QByteArray &typed)
{
    // A suggestion query has no sort, limit or page, and its filter is a bare pattern without the
    // $and list around it.
    return R"({"textId":"district","useModel":"Patient","useWhere":)" + regex("district", typed) +
        R"(,"useMessage":"Type Data"})";
}

QByteArray newPatientValues(const QByteArray &favourName)
{
    // Only the favourName differs between adding and editing. The walk does not enter favourOf or
    // patientDob, so their values here are what the form must send without input.
    return R"({"profileImage":"","patientName":"Walk Patient","favourOf":"S/O","favourName":")" + favourName +
        R"(","contactNo":"9814012345","patientDob":"1980-01-01","additionalContactNo":"","district":"ludhiana",)"
        R"("distanceCategory":"@patientCategoryId@"})";
}

// Holds the text as the form sends it: "thrice a day" is typed and "Thrice A Day" expected. Fields
// left untouched are sent as empty strings, not left out.
const QByteArray medicineValues =
    R"({"valueType":"CABIN POSOLOGY","valueName":"Thrice A Day","cabinDataAbbreviation":"TDS",)"
    R"("cabinDataHindi":"","cabinDataPunjabi":"","cabinDataEnglish":"Three Times"})";

} // namespace

const QList<Step> &TestRequestDocuments::steps()
{
    // Built once on first use and then shared, so the references taken by the test stay valid.
    // Moving or removing a row can break later ones that need its screen or ids.
    static const QList<Step> table{
        // Sign-in, then the session's loads in their order, then the dashboard.
        // Nobody is logged in at start: only the version check.
        {"login: open",
         [](Walk &walk) {
             QVERIFY(walk.app->start("/login"));
             QTRY_COMPARE(walk.app->currentView(), "loginView");
         },
         {{"POST", "common/getSoftwareVersion", "{}"}}},
        {"login: sign in",
         [](Walk &walk) {
             QVERIFY(walk.app->type("regContactInput", walk.server->demoContact()));
             QVERIFY(walk.app->type("loginUserNameInput", walk.server->demoUser()));
             QVERIFY(walk.app->type("loginPasswordInput", CampServer::demoPassword));
             QVERIFY(walk.app->click("signInButton"));
             QTRY_COMPARE_WITH_TIMEOUT(walk.app->currentView(), "dashboardView", serverMs);
             // The staff id is read from the login token, which is there only after sign-in. The
             // expected AdminStaff request of this same row then uses it.
             walk.values.insert("staffId", CommonUtils::decodeToken().value().value("_id").toString().toUtf8());
         },
         {{"POST", "entry/signIn",
           R"({"deviceInfo":@deviceInfo@,"loginType":"Admin","countryCode":"91",)"
           R"("regContact":"@contact@","loginUserName":"@user@","loginPassword":"@password@"})"},
          {"POST", "common/getOne", R"({"useModel":"AdminStaff","useWhere":{"_id":"@staffId@"}})"},
          {"POST", "common/getOne",
           R"({"useModel":"BusinessInfo","useWhere":{"status":1},"useMessage":"Business Info"})"},
          {"POST", "common/getSoftwareVersion", "{}"},
          catalogues,
          medicineCatalogue}},

        // Medicines and distance categories.
        {"medicineDistance: open",
         [](Walk &walk) {
             // Another desk has entered more cabin medicines than one page holds.
             const QString admin = walk.server->login(walk.server->demoUser());
             // These calls go straight to the server and not through the proxy, so they are not
             // recorded for this row. A hundred rows fill the first page by themselves and leave
             // the next step a second page to load.
             for (int n = 0; n < 100; ++n) {
                 const QJsonObject value{{"valueType", "CABIN MEDICINE"}, {"valueName", QString("Seed %1").arg(n)}};
                 QCOMPARE(
                     walk.server
                         ->call("POST", "common/insertOne",
                                {{"useModel", "MedicineInfo"}, {"useMessage", "Medicine Info"}, {"useData", value}},
                                admin)
                         .status,
                     200);
             }
             dashboard().sideMenuSelected("medicineDistance");
         },
         {{"POST", "common/getAll", medicinePage("CABIN MEDICINE")}}},
        {"medicineDistance: next page",
         [](Walk &) {
             // The next page is asked for only once the first has loaded and reports that more
             // data exists.
             QTRY_VERIFY(medicines() && !medicines()->tab1()->isLoading());
             QVERIFY(medicines()->tab1()->moreData());
             medicines()->loadMore(0);
         },
         {{"POST", "common/getAll", medicinePage("CABIN MEDICINE", {}, 2)}}},
        {"medicineDistance: search",
         [](Walk &walk) {
             QTRY_VERIFY(medicines() && !medicines()->tab1()->isLoading());
             QVERIFY(walk.app->type("searchTab1", "ars"));
             // The search is sent by Return: the row expects one request for the whole word and
             // none for the single letters.
             QTest::keyClick(walk.app->window(), Qt::Key_Return);
         },
         {{"POST", "common/getAll",
           medicinePage("CABIN MEDICINE", {anyOf({"valueName", "cabinDataAbbreviation"}, "ars")})}}},
        {"medicineDistance: clear the search",
         [](Walk &) { medicines()->editSearch(0, {}); },
         {{"POST", "common/getAll", medicinePage("CABIN MEDICINE")}}},
        {"medicineDistance: filter",
         [](Walk &) { medicines()->filterHelper("CABIN POSOLOGY"); },
         {{"POST", "common/getAll", medicinePage("CABIN POSOLOGY")}}},
        {"medicineDistance: add a medicine value",
         [](Walk &walk) {
             walk.openForm(medicines());
             // The type is set directly on the form model, while the other values are typed
             // through the screen.
             medicines()->form()->field("valueType")->edit("CABIN POSOLOGY");
             walk.save({{"valueNameInput", "thrice a day"},
                        {"cabinDataAbbreviationInput", "TDS"},
                        {"cabinDataEnglishInput", "three times"}});
             walk.remember("medicineId", "MedicineInfo", {{"valueName", "Thrice A Day"}});
         },
         {{"POST", "common/insertOne", inserted(medicinePage("CABIN POSOLOGY"), medicineValues)},
          {"POST", "common/getAll", medicinePage("CABIN POSOLOGY")}}},
        {"medicineDistance: edit a medicine value",
         [](Walk &walk) {
             // The Hindi field was empty, so the typed x becomes the whole value and is expected
             // as X.
             walk.edit(medicines(), "medicineId", {{"cabinDataHindiInput", "x"}});
         },
         {{"PUT", "common/updateOne",
           updated(medicinePage("CABIN POSOLOGY"),
                   QByteArray(medicineValues).replace(R"("cabinDataHindi":"")", R"("cabinDataHindi":"X")"),
                   "medicineId")},
          {"POST", "common/getAll", medicinePage("CABIN POSOLOGY")}}},
        {"medicineDistance: delete a medicine value",
         [](Walk &walk) { walk.remove(medicines(), "medicineId"); },
         {{"PUT", "common/updateOne", softDeleted(medicinePage("CABIN POSOLOGY"), "medicineId")},
          {"POST", "common/getAll", medicinePage("CABIN POSOLOGY")}}},
        {"medicineDistance: open the distance categories",
         [](Walk &) { medicines()->selectTab(1, true); },
         {{"POST", "common/getAll", categoryPage()}, catalogues, medicineCatalogue}},
        {"medicineDistance: add a distance category",
         [](Walk &walk) {
             // The second tab was selected in the previous step, so the same call now opens the
             // form for a distance category. Its limits are typed as digits and expected as
             // strings.
             walk.openForm(medicines());
             walk.save({{"distanceCategoryInput", "far hills"},
                        {"limitFromNewInput", "7001"},
                        {"limitToNewInput", "7500"},
                        {"limitFromOldInput", "8001"},
                        {"limitToOldInput", "8500"}});
             walk.remember("categoryId", "DistanceCategory", {{"distanceCategory", "Far Hills"}});
         },
         {{"POST", "common/insertOne",
           inserted(categoryPage(),
                    R"({"distanceCategory":"Far Hills","limitFromNew":"7001","limitToNew":"7500",)"
                    R"("limitFromOld":"8001","limitToOld":"8500"})")},
          {"POST", "common/getAll", categoryPage()},
          catalogues,
          medicineCatalogue}},
        {"medicineDistance: edit a distance category",
         [](Walk &walk) {
             // Typing adds to the stored 8500, so the expected limit is 85009.
             walk.edit(medicines(), "categoryId", {{"limitToOldInput", "9"}});
         },
         {{"PUT", "common/updateOne",
           updated(categoryPage(),
                   R"({"distanceCategory":"Far Hills","limitFromNew":"7001","limitToNew":"7500",)"
                   R"("limitFromOld":"8001","limitToOld":"85009"})",
                   "categoryId")},
          {"POST", "common/getAll", categoryPage()},
          catalogues,
          medicineCatalogue}},
        {"medicineDistance: delete a distance category",
         [](Walk &walk) { walk.remove(medicines(), "categoryId"); },
         {{"PUT", "common/updateOne", softDeleted(categoryPage(), "categoryId")},
          {"POST", "common/getAll", categoryPage()},
          catalogues,
          medicineCatalogue}},

        // Case takers.
        {"doctor: open",
         [](Walk &) { dashboard().sideMenuSelected("doctor"); },
         {{"POST", "common/getAll", doctorPage()}, catalogues, medicineCatalogue}},
        {"doctor: add",
         [](Walk &walk) {
             QTRY_VERIFY(doctors() && !doctors()->tab1()->isLoading());
             // Uses the button on the screen instead of openForm, which calls the controller, so
             // the button's own path is covered too.
             QVERIFY(walk.app->click("addNewButton"));
             QTRY_COMPARE(walk.app->currentView(), "commonAreaView");
             walk.save({{"doctorNameInput", "dr. walk"}});
             walk.remember("doctorId", "Doctor", {{"doctorName", "Dr. Walk"}});
         },
         {{"POST", "common/insertOne", inserted(doctorPage(), R"({"profileImage":"","doctorName":"Dr. Walk"})")},
          {"POST", "common/getAll", doctorPage()},
          catalogues,
          medicineCatalogue}},
        {"doctor: edit",
         [](Walk &walk) {
             // The leading space separates the addition from the stored name: "Dr. Walk" becomes
             // "Dr. Walk Two".
             walk.edit(doctors(), "doctorId", {{"doctorNameInput", " two"}});
         },
         {{"PUT", "common/updateOne",
           updated(doctorPage(), R"({"profileImage":"","doctorName":"Dr. Walk Two"})", "doctorId")},
          {"POST", "common/getAll", doctorPage()},
          catalogues,
          medicineCatalogue}},
        {"doctor: delete",
         [](Walk &walk) { walk.remove(doctors(), "doctorId"); },
         {{"PUT", "common/updateOne", softDeleted(doctorPage(), "doctorId")},
          {"POST", "common/getAll", doctorPage()},
          catalogues,
          medicineCatalogue}},

        // New patients.
        {"preRegister: open",
         [](Walk &) { dashboard().topBottomSelected(1); },
         {{"POST", "common/getAll", newPatientPage()}}},
        {"preRegister: search",
         [](Walk &walk) {
             QTRY_VERIFY(patients() && !patients()->tab1()->isLoading());
             QVERIFY(walk.app->type("searchTab1", "Kaur"));
             QTest::keyClick(walk.app->window(), Qt::Key_Return);
         },
         {{"POST", "common/getAll", newPatientPage({anyOf(patientSearchFields, "Kaur")})}}},
        {"preRegister: clear the search",
         [](Walk &) { patients()->editSearch(0, {}); },
         {{"POST", "common/getAll", newPatientPage()}}},
        {"preRegister: type a district",
         [](Walk &walk) {
             QTRY_VERIFY(!patients()->tab1()->isLoading());
             // The form opened here stays open through the next two rows, which pick the
             // suggestion and then save.
             QVERIFY(walk.app->click("addNewButton"));
             QTRY_COMPARE(walk.app->currentView(), "commonAreaView");
             QVERIFY(walk.app->type("patientNameInput", "walk patient"));
             QVERIFY(walk.app->type("favourNameInput", "ram lal"));
             QVERIFY(walk.app->type("contactNoInput", "9814012345"));
             QVERIFY(walk.app->click("distanceCategoryChoice1"));
             // Four letters lead to just two requests, for lud and ludh: nothing is sent for the
             // first two letters, and the text is lowercased before it is sent.
             QVERIFY(walk.app->type("districtInput", "LUDh"));
             // Waiting for this single suggestion makes sure that the next row has an entry with
             // index 0 to click.
             QTRY_COMPARE_WITH_TIMEOUT(patients()->form()->field("district")->suggestions(), QStringList{"ludhiana"},
                                       serverMs);
         },
         {{"POST", "common/typeData", districtTypeAhead("lud")},
          {"POST", "common/typeData", districtTypeAhead("ludh")}}},
        {"preRegister: pick a district", [](Walk &walk) { QVERIFY(walk.app->click("districtSuggestion0")); }, {}},
        {"preRegister: add",
         [](Walk &walk) {
             // Index 1 belongs to the distanceCategoryChoice1 clicked two rows earlier, so the
             // list needs at least two entries. If another choice is clicked, this index must
             // change with it.
             walk.values.insert("patientCategoryId", Catalogues::instance().distanceCategoryList().at(1).id.toUtf8());
             // Nothing is left to type, since the earlier rows filled the form, so this only saves
             // and waits for it to close.
             walk.save({});
             walk.remember("patientId", "Patient", {{"patientName", "Walk Patient"}});
         },
         {{"POST", "common/insertOne", inserted(newPatientPage(), newPatientValues("Ram Lal"))},
          {"POST", "common/getAll", newPatientPage()}}},
        {"preRegister: edit",
         [](Walk &walk) {
             walk.edit(patients(), "patientId", {{"favourNameInput", " ji"}});
         },
         {{"PUT", "common/updateOne", updated(newPatientPage(), newPatientValues("Ram Lal Ji"), "patientId")},
          {"POST", "common/getAll", newPatientPage()}}},
        {"preRegister: delete",
         [](Walk &walk) { walk.remove(patients(), "patientId"); },
         {{"PUT", "common/updateOne", softDeleted(newPatientPage(), "patientId")},
          {"POST", "common/getAll", newPatientPage()}}},

        // Outer reception: a new patient's token.
        {"outerReception: open",
         [](Walk &) { dashboard().topBottomSelected(2); },
         {{"POST", "common/getAll", outerReceptionPage()}}},
        {"outerReception: token",
         [](Walk &walk) {
             OuterReceptionController *desk = screen<OuterReceptionController>("OuterReceptionController");
             // Waiting for a row as well as for the end of loading keeps first() below from being
             // called on an empty list.
             QTRY_VERIFY(desk && !desk->tab1()->isLoading() && desk->tab1()->rowCount() > 0);
             // A copy is taken because assigning the token reloads the list from which the record
             // came.
             const PatientInfo patient = desk->tab1()->rows()->records<PatientInfo>().first();
             walk.values.insert("waitingId", patient.id.toUtf8());
             walk.values.insert("waitingCategoryId", patient.distanceCategory.id.toUtf8());
             // The limits are numbers in the record, but the expected request has them in quotes,
             // so they are turned into text here.
             walk.values.insert("waitingFrom", QByteArray::number(patient.distanceCategory.limitFromNew));
             walk.values.insert("waitingTill", QByteArray::number(patient.distanceCategory.limitToNew));
             desk->assignToken(patient.id);
         },
         {{"POST", "custom/assignTokenNewPatient",
           R"({"patientId":"@waitingId@","distanceCategoryId":"@waitingCategoryId@",)"
           R"("limitFromNew":"@waitingFrom@","limitToNew":"@waitingTill@"})"},
          {"POST", "common/getAll", outerReceptionPage()}}},

        // A screen chosen again after another one loads its first page once.
        {"medicineDistance: open again",
         [](Walk &) { dashboard().sideMenuSelected("medicineDistance"); },
         {{"POST", "common/getAll", medicinePage("CABIN MEDICINE")}}},

        // The demo administrator's first side tab lists the newest tokened new patients.
        {"dashboard: side panel",
         [](Walk &) { dashboard().openMainEndDrawer("notify"); },
         {{"POST", "common/getAll",
           R"({"useModel":"Patient","useMessage":"Patient Info","useWhere":{"$and":[{"patientType":"NEW"},)"
           R"({"status":1},{"$or":[{"patientLevel":"TOKEN"},{"patientLevel":"ALLOCATED"},)"
           R"({"patientLevel":"PRESCRIBED"},{"patientLevel":"VIDEOGRAPHY"}]}]},"useSort":{"checkInAt":-1}})"}}},
        {"dashboard: logout",
         [](Walk &walk) {
             dashboard().logout();
             // Logging out asks for confirmation first, and the request is sent only as part of
             // this confirmed path.
             QTRY_VERIFY(walk.app->click("alertConfirm"));
             QTRY_VERIFY_WITH_TIMEOUT(walk.app->currentView() != "dashboardView", serverMs);
         },
         {{"POST", "entry/logOut", R"({"skipMiddleWare":true})"}}},
    };
    return table;
}

// Needs the main function with a GUI application, because the steps click and type in a real
// window.
QTEST_MAIN(TestRequestDocuments)
#include "tst_request_documents.moc"
