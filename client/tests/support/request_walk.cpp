/*
 * Works the client's screens against a running camp server and compares the API requests they
 * send, as text, with the expected ones. initTestCase() puts a recording proxy between client and
 * server and collects values known only at run time; each step then acts on the screens, and
 * requestDocuments() fills those values into the expected bodies where `@name@` stands. The form
 * helpers wait for the screen to reach a state before they go on. Seeding calls the server
 * directly, so its requests are not recorded.
 */
#include "support/request_walk.h"

#include "connectivity/change_feed.h"
#include "network/basic_api_provider.h"
#include "notices/notice_center.h"
#include "support/signed_in.h"

#include <QBuffer>
#include <QImageReader>
#include <QJsonArray>
#include <QSysInfo>
#include <QThread>
#include <QtTest>

#include <algorithm>

namespace requestwalk {

// The text goes in as it is, so a quote or backslash must arrive already escaped for JSON. Field
// `district` and text `mo` give `{"district":{"$regex":"mo","$options":"i"}}`.
QByteArray regex(const QByteArray &field, const QByteArray &text)
{
    return "{\"" + field + "\":{\"$regex\":\"" + text + "\",\"$options\":\"i\"}}";
}

// The alternatives follow the order of `fields`, which matters because bodies are compared as
// text.
QByteArray anyOf(const QList<QByteArray> &fields, const QByteArray &text)
{
    QList<QByteArray> alternatives;
    for (const QByteArray &field : fields)
        alternatives.append(regex(field, text));
    return "{\"$or\":[" + alternatives.join(',') + "]}";
}

// `sort` and each filter must be finished JSON, quotes included, while `model` and `message` get
// their quotes here.
QByteArray page(const QByteArray &model, const QByteArray &sort, const QByteArray &message,
                const QList<QByteArray> &filters, int limit, int page)
{
    return "{\"useModel\":\"" + model + "\",\"useSort\":" + sort + ",\"useMessage\":\"" + message +
        "\",\"useWhere\":{\"$and\":[" + filters.join(',') + "]},\"useLimit\":" + QByteArray::number(limit) +
        ",\"usePage\":" + QByteArray::number(page) + "}";
}

// Cuts off the last byte, so the document must end in its closing brace and hold at least one key:
// `{"a":1}` with `"b":2` becomes `{"a":1,"b":2}`.
QByteArray withKeys(const QByteArray &document, const QByteArray &keys)
{
    return document.left(document.size() - 1) + "," + keys + "}";
}

QByteArray inserted(const QByteArray &listQuery, const QByteArray &useData)
{
    return withKeys(listQuery, "\"useData\":" + useData);
}

// `id` is the name of an entry in RequestWalk's `values`, not the id itself; filled() later puts
// the real id in place of `@id@`.
QByteArray updated(const QByteArray &listQuery, const QByteArray &useData, const QByteArray &id)
{
    return withKeys(listQuery, "\"useData\":" + useData + ",\"useUpdateWhere\":\"@" + id + "@\"");
}

// A delete is expected as an update that sets `status` to 0, with the list query still in front.
QByteArray softDeleted(const QByteArray &listQuery, const QByteArray &id)
{
    return withKeys(listQuery,
                    "\"useData\":{\"status\":0},\"useUpdateWhere\":\"@" + id +
                        "@\",\"skipMiddleWare\":true,\"isDelete\":true");
}

QByteArray one(const QByteArray &model, const QByteArray &where, const QByteArray &sort)
{
    return "{\"useModel\":\"" + model + "\",\"useWhere\":" + where + (sort.isEmpty() ? "" : ",\"useSort\":" + sort) +
        "}";
}

// Leaves out the boundary, so two forms with the same parts give the same text whatever boundary
// each was sent with.
QByteArray formText(const QList<FormPart> &parts)
{
    QList<QByteArray> written;
    for (const FormPart &part : parts)
        written.append("{name=\"" + part.name + "\"; filename=\"" + part.fileName +
                       "\"; content-type=" + part.contentType + "; " + part.content + "}");
    return "multipart[" + written.join(',') + "]";
}

// `picture` is the text contentText() makes of an image, such as `PNG 1200x900`, not the image
// bytes.
QByteArray pictureUpload(const QByteArray &picture)
{
    return formText({{"mediaFile", "picture.jpg", "application/octet-stream", picture}});
}

void nextPage(ListPageController *screen, int tab)
{
    // The running load has to end first, so that moreData() speaks of the page that was just
    // fetched.
    QTRY_VERIFY_WITH_TIMEOUT(screen && screen->tab(tab) && !screen->tab(tab)->isLoading(), serverMs);
    QVERIFY(screen->tab(tab)->moreData());
    screen->loadMore(tab);
}

QByteArray districtTypeAhead(const QByteArray &typed)
{
    return R"({"textId":"district","useModel":"Patient","useWhere":)" + regex("district", typed) +
        R"(,"useMessage":"Type Data"})";
}

// A reference comes either as the whole record or as the bare id; both give the id.
QByteArray idIn(const QJsonValue &reference)
{
    return (reference.isObject() ? reference["_id"] : reference).toString().toUtf8();
}

const QByteArray active = R"({"status":1})";

const QList<QByteArray> patientSearchFields{"patientName",         "favourName",     "contactNo",
                                            "additionalContactNo", "tokenNoDisplay", "allocatedNoDisplay",
                                            "rxNoDisplay",         "district"};

const Expected catalogues{"POST", "common/getMultipleAll",
                          R"({"useData":[)"
                          R"({"useModel":"Doctor","useWhere":{"status":1},"useSort":"doctorName"},)"
                          R"({"useModel":"DistanceCategory","useWhere":{"status":1},"useSort":"distanceCategory"},)"
                          R"({"useModel":"Prescriber","useWhere":{"status":1},"useSort":"prescriberName"}]})"};
const Expected medicineCatalogue{"POST", "common/getAll",
                                 R"({"useModel":"MedicineInfo","useWhere":{"status":1},"useSort":"valueName"})"};

} // namespace requestwalk

namespace {

// How long a row listens after the expected requests for one that should not come.
constexpr int quietMs = 400;

// Requests outside this path are not compared, and the prefix is taken off so that what remains
// lines up with an expected endpoint.
const QByteArray apiPrefix = "/curavel/_api/";

QByteArray described(const QList<QByteArray> &lines) { return lines.join("\n  "); }

// A picture's kind and size as formText() writes them; other bytes as they are.
QByteArray contentText(QByteArray bytes)
{
    // The buffer reads straight from `bytes`, which is why the parameter is a copy that can be
    // pointed to.
    QBuffer buffer(&bytes);
    QImageReader reader(&buffer);
    const QSize size = reader.size();
    if (!reader.canRead() || !size.isValid())
        return bytes;
    return reader.format().toUpper() + " " + QByteArray::number(size.width()) + "x" + QByteArray::number(size.height());
}

} // namespace

void RequestWalk::remember(const QByteArray &name, const QString &model, const QJsonObject &where)
{
    // When no record matches, an empty value is stored, and the placeholder then becomes empty
    // text.
    values.insert(name, server->stored(model, where).value("_id").toString().toUtf8());
}

void RequestWalk::openForm(FormListController *screen, const QByteArray &id)
{
    // An empty `id` opens a blank form. The list must have finished loading before the form is
    // asked for.
    QTRY_VERIFY(screen && !screen->tab(screen->selectedTab())->isLoading());
    screen->prepareInputForm(id.isEmpty() ? "NEW" : "EDIT", idOf(id));
    QTRY_COMPARE(app->currentView(), "commonAreaView");
}

void RequestWalk::save(const Typed &typed)
{
    for (const auto &[input, text] : typed)
        QVERIFY2(app->type(input, text), qPrintable(input));
    QVERIFY(app->click("saveFormButton"));
    // Leaving the form is the sign that the save is done; a form that stays open fails here when
    // the time runs out.
    QTRY_VERIFY_WITH_TIMEOUT(app->currentView() != "commonAreaView", requestwalk::serverMs);
}

void RequestWalk::edit(FormListController *screen, const QByteArray &id, const Typed &typed)
{
    openForm(screen, id);
    save(typed);
}

void RequestWalk::uploadPicture(FormListController *screen, const QByteArray &name)
{
    const QString picture = QFINDTESTDATA("../fixtures/x-ray-1200x900.png");
    QVERIFY(!picture.isEmpty());
    screen->uploadPickedPicture(QUrl::fromLocalFile(picture));
    QTRY_VERIFY_WITH_TIMEOUT(screen->isFileSelected() && !screen->isFileUploading(), requestwalk::serverMs);
    // Keeps the name the screen holds after the upload, so a later expected save can refer to it
    // as `@name@`.
    values.insert(name, screen->firstImageName().toUtf8());
}

void RequestWalk::remove(FormListController *screen, const QByteArray &id)
{
    openForm(screen, id);
    QTRY_VERIFY(app->item("deleteFormButton") && app->item("deleteFormButton")->isVisible());
    QVERIFY(app->closeToasts());
    QVERIFY(app->click("deleteFormButton"));
    confirm();
    QTRY_VERIFY_WITH_TIMEOUT(app->currentView() != "commonAreaView", requestwalk::serverMs);
}

void RequestWalk::search(int tab, const QString &text)
{
    // Tabs count from 0 but the search fields from 1: tab 0 is `searchTab1`.
    QVERIFY(app->type(QStringLiteral("searchTab%1").arg(tab + 1), text));
    QTest::keyClick(app->window(), Qt::Key_Return);
}

// The click itself is repeated until it succeeds, which gives the dialog time to appear.
void RequestWalk::confirm(const QString &button) { QTRY_VERIFY(app->click(button)); }

void RequestWalk::signInAs(const QString &user)
{
    // A question or result left open by the last session would cover the new one.
    NoticeCenter &notices = NoticeCenter::instance();
    while (notices.dialogKind() != NoticeCenter::NoDialog)
        notices.answerDialog(notices.dialogSerial(), false);
    // The old driver is destroyed before the new one is built; a plain assignment would have both
    // alive for a moment.
    app.reset();
    app = std::make_unique<AppDriver>();
    QVERIFY(openSignedIn(*app, *server, user, "/dashboard"));
    // An answer can set off further requests, so a quiet spell and a second wait follow the first.
    // Only then is the record cleared, and the next step starts with none of the sign-in's
    // requests.
    QTRY_VERIFY_WITH_TIMEOUT(proxy->pending() == 0, requestwalk::serverMs);
    QTest::qWait(quietMs);
    QTRY_VERIFY_WITH_TIMEOUT(proxy->pending() == 0, requestwalk::serverMs);
    proxy->clear();
}

void RequestWalk::seed(const QString &endpoint, int count, const std::function<QJsonObject(int)> &document)
{
    // One login for every seed: the server keeps a bounded list of an account's sessions.
    if (m_otherDesk.isEmpty())
        m_otherDesk = server->login(server->demoUser());
    for (int n = 0; n < count; ++n) {
        const CampServer::Answer answer = server->call("POST", endpoint, document(n), m_otherDesk);
        QVERIFY2(answer.status == 200, qPrintable(endpoint + ": " + answer.body.value("message").toString()));
    }
}

// Inserts the patients and, when `cabin` is given, also assigns each a token there. With
// `firstNumber` 500 the third patient (`n` is 2) gets number 502, display `C6-502` and contact
// `9816000502`.
void RequestWalk::seedOldPatients(int count, int firstNumber, const QString &prescriberId, const QString &cabin,
                                  const QString &note)
{
    const QString category = server->stored("DistanceCategory", {{"status", 1}}).value("_id").toString();
    seed("common/insertOne", count, [&](int n) {
        const QString number = QString::number(firstNumber + n);
        return QJsonObject{{"useModel", "Patient"},
                           {"useMessage", "Patient Info"},
                           {"useData",
                            QJsonObject{{"profileImage", ""},
                                        {"patientType", "OLD"},
                                        {"campSeries", "C6"},
                                        {"allocatedNo", number},
                                        {"allocatedNoDisplay", "C6-" + number},
                                        {"prescribedBy", prescriberId},
                                        {"patientName", "Zz Seed " + number},
                                        {"favourOf", "S/O"},
                                        {"favourName", "Seed"},
                                        {"contactNo", "98160" + number.rightJustified(5, '0')},
                                        {"patientDob", "1980-01-01"},
                                        {"district", "amritsar"},
                                        {"distanceCategory", category}}}};
    });
    // A failed check inside seed() leaves only seed(), so the failure has to be asked for before
    // going on.
    if (cabin.isEmpty() || QTest::currentTestFailed())
        return;
    // seed() does not keep the server's replies, so the new ids are read back through the name all
    // seeded patients share.
    const QJsonArray seeded = server
                                  ->call("POST", "common/getAll",
                                         {{"useModel", "Patient"},
                                          {"useWhere", QJsonObject{{"favourName", "Seed"}, {"patientType", "OLD"}}},
                                          {"useSort", "allocatedNo"},
                                          {"useLimit", count}},
                                         m_otherDesk)
                                  .body.value("data")
                                  .toObject()
                                  .value("docs")
                                  .toArray();
    QCOMPARE(seeded.size(), count);
    seed("custom/assignTokenOldPatient", count, [&](int n) {
        return QJsonObject{{"patientId", seeded[n].toObject().value("_id").toString()},
                           {"distanceCategoryId", category},
                           {"tokenCabin", cabin},
                           {"possibleToken", "1"},
                           {"adminNote", note},
                           {"campSeries", "C7"}};
    });
}

QByteArray RequestWalk::staffId(const QString &contact) const
{
    return server->stored("AdminStaff", {{"staffContact", contact}}).value("_id").toString().toUtf8();
}

QList<HttpRequest> RequestWalk::apiRequests() const
{
    QList<HttpRequest> sent;
    for (const HttpRequest &request : proxy->requests()) {
        if (request.path.startsWith(apiPrefix))
            sent.append(request);
    }
    return sent;
}

QByteArray RequestWalk::filled(QByteArray body) const
{
    // A name without an entry leaves its `@name@` in the body, where it shows up in the
    // comparison.
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        body.replace("@" + it.key() + "@", it.value());
    return body;
}

QByteArray RequestWalk::sentBody(const HttpRequest &request)
{
    // A body that is not a well-formed multipart form is compared byte for byte.
    std::optional<QList<FormPart>> parts = formParts(request.header("content-type"), request.body);
    if (!parts)
        return request.body;
    for (FormPart &part : *parts)
        part.content = contentText(part.content);
    return requestwalk::formText(*parts);
}

void RequestWalk::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    START_CAMP_SERVER_FOR_CLIENT(server);
    // Each step's requests are the screen's own: no change stream adds its reads.
    ChangeFeed::instance().keepShut(true);
    proxy = std::make_unique<RecordingProxy>(server->url());
    // Has to follow the start macro, whose useForClient() points the client at the server itself;
    // the proxy's address must be the one that stays. The provider is then told to read its
    // settings again.
    qputenv("CURAVEL_SERVER_URL", proxy->url().toString().toUtf8());
    BasicApiProvider::instance().reloadSettings();
    // The expected text uses the thread count for both the device id and the system version: with
    // 8 threads both are 8. The platform is fixed to Linux.
    const int processors = QThread::idealThreadCount();
    values.insert("deviceInfo",
                  "{\"deviceId\":" + QByteArray::number(processors) + ",\"deviceName\":\"" +
                      QSysInfo::machineHostName().toUtf8() +
                      "\",\"deviceOsVersion\":" + QByteArray::number(processors) + ",\"devicePlatform\":\"Linux\"}");
    values.insert("contact", server->demoContact().toUtf8());
    values.insert("user", server->demoUser().toUtf8());
    values.insert("password", CampServer::demoPassword);
    if (startUser().isEmpty())
        app = std::make_unique<AppDriver>();
    else
        signInAs(startUser());
}

// The app goes first, while the proxy and server it talks to still exist.
void RequestWalk::cleanupTestCase() { app.reset(); }

void RequestWalk::requestDocuments_data()
{
    QTest::addColumn<int>("step");
    // A row carries only the index of its step, so the step type itself need not be known to Qt's
    // test data.
    for (int i = 0; i < steps().size(); ++i)
        QTest::newRow(steps()[i].name) << i;
}

void RequestWalk::requestDocuments()
{
    QFETCH(int, step);
    const requestwalk::Step &row = steps().at(step);
    // Clears the requests only: the app, the remembered values and the server's data carry over
    // from the steps before, so a step may depend on earlier ones.
    proxy->clear();
    row.act(*this);
    // A check that fails inside a helper returns from that helper alone; this stops the test
    // before it compares half-done work.
    QVERIFY(!QTest::currentTestFailed());
    // Waits for at least the expected number of requests, and the quiet spell after it catches
    // extra ones. When too few arrive the test ends here, before the comparison.
    QTRY_VERIFY_WITH_TIMEOUT(apiRequests().size() >= row.requests.size() && proxy->pending() == 0,
                             requestwalk::serverMs);
    QTest::qWait(quietMs);
    QTRY_VERIFY_WITH_TIMEOUT(proxy->pending() == 0, requestwalk::serverMs);

    QList<QByteArray> expected;
    for (const requestwalk::Expected &request : row.requests)
        expected.append(request.method + " " + request.endpoint + " " + filled(request.body));
    QList<QByteArray> sent;
    for (const HttpRequest &request : apiRequests())
        sent.append(request.method + " " + request.path.mid(apiPrefix.size()) + " " + sentBody(request));
    // Requests in flight together may reach the server in either order.
    std::sort(expected.begin(), expected.end());
    std::sort(sent.begin(), sent.end());
    // Long documents are cut in the failure message: the lines that differ are written out whole.
    for (const QByteArray &line : sent) {
        // Looks only at whether a line occurs at all. A request sent twice but expected once is
        // named by neither loop and shows only in the final comparison of the sorted lists.
        if (!expected.contains(line))
            qWarning("not expected: %s", line.constData());
    }
    for (const QByteArray &line : expected) {
        if (!sent.contains(line))
            qWarning("not sent: %s", line.constData());
    }
    QVERIFY2(sent == expected, "\nsent:\n  " + described(sent) + "\nexpected:\n  " + described(expected));
}
