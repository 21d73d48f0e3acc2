#pragma once

#include "forms/entry/form_list_controller.h"
#include "navigation/main_binding.h"
#include "screens/dashboard/dashboard_controller.h"
#include "support/app_driver.h"
#include "support/camp_server.h"
#include "support/multipart_form.h"
#include "support/recording_proxy.h"

#include <QByteArray>
#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QPair>

#include <functional>
#include <memory>

class RequestWalk;
using Walk = RequestWalk;

namespace requestwalk {

constexpr int serverMs = 30000;

// A request as a table expects it; `body` may hold @name@ marks for values known only during the walk. The
// body of a multipart upload is written as formText() writes it.
struct Expected
{
    QByteArray method;
    QByteArray endpoint;
    QByteArray body;
};

// One action of a user, and every request it must send, in order.
struct Step
{
    const char *name;
    std::function<void(Walk &)> act;
    QList<Expected> requests;
};

// The documents the screens share, with the parts that differ as arguments.
QByteArray regex(const QByteArray &field, const QByteArray &text);
QByteArray anyOf(const QList<QByteArray> &fields, const QByteArray &text);
// A page request: model, sort, message, then {"$and": filters}, page size and page.
QByteArray page(const QByteArray &model, const QByteArray &sort, const QByteArray &message,
                const QList<QByteArray> &filters, int limit, int page = 1);
QByteArray withKeys(const QByteArray &document, const QByteArray &keys);
QByteArray inserted(const QByteArray &listQuery, const QByteArray &useData);
QByteArray updated(const QByteArray &listQuery, const QByteArray &useData, const QByteArray &id);
QByteArray softDeleted(const QByteArray &listQuery, const QByteArray &id);
// `common/getOne` of `model` with `where` and, when given, `sort`.
QByteArray one(const QByteArray &model, const QByteArray &where, const QByteArray &sort = {});

// The body of a multipart upload as a row compares it: each part's field name, file name, content type and
// content, never the random boundary. A picture's content is its kind and size ("JPEG 800x600"), as the
// client re-encodes it; any other content is its bytes.
QByteArray formText(const QList<FormPart> &parts);
// A form's picture upload: the single part "mediaFile" ("picture.jpg") holding `picture` ("JPEG 800x600").
QByteArray pictureUpload(const QByteArray &picture);

// Asks for the next page of `screen`'s tab `tab` (0 or 1), once it has loaded and says there is one.
void nextPage(ListPageController *screen, int tab = 0);

// The district suggestions asked for `typed`.
QByteArray districtTypeAhead(const QByteArray &typed);
// The `_id` a stored reference holds, whether it came back as the id or as the record it names.
QByteArray idIn(const QJsonValue &reference);

extern const QByteArray active;
// The patient fields every patient list searches.
extern const QList<QByteArray> patientSearchFields;
// The catalogues the session reloads after a change to one of them.
extern const Expected catalogues;
extern const Expected medicineCatalogue;

} // namespace requestwalk

// The requests of the built screens, captured at the network layer between the client and the real
// camp server while a user walks through them, compared byte for byte with the documents written in
// a table. A test derives from it and gives the table; each row runs on the state the rows before it
// left, so together they are one walk.
class RequestWalk : public QObject
{
    Q_OBJECT

public:
    std::unique_ptr<CampServer> server;
    std::unique_ptr<RecordingProxy> proxy;
    std::unique_ptr<AppDriver> app;
    QHash<QByteArray, QByteArray> values;

    static DashboardController &dashboard() { return *MainBinding::instance().find<DashboardController>(); }
    template <class C>
    static C *screen(const char *name)
    {
        return qobject_cast<C *>(MainBinding::instance().existing(QString::fromLatin1(name)));
    }

    // Remembers the `_id` of a stored record under `name` for the marks of later rows.
    void remember(const QByteArray &name, const QString &model, const QJsonObject &where);
    QString idOf(const QByteArray &name) const { return QString::fromUtf8(values.value(name)); }

    using Typed = QList<QPair<QString, QString>>;

    // Opens the form of the screen's open tab: for a new record, or for the record remembered as `id`.
    void openForm(FormListController *screen, const QByteArray &id = {});
    // Types into the open form's fields, saves, and waits for the form to close.
    void save(const Typed &typed);
    void edit(FormListController *screen, const QByteArray &id, const Typed &typed);
    // Uploads the test picture (1200x900) into the open form of `screen` as a user picks it, and remembers
    // the file name the server stored it under as `name`.
    void uploadPicture(FormListController *screen, const QByteArray &name);
    // Deletes the record remembered as `id` through its form, confirming the question.
    void remove(FormListController *screen, const QByteArray &id);
    // Types `text` into the search box of the open screen's tab `tab` (0 or 1) and submits it.
    void search(int tab, const QString &text);
    // Confirms the open question dialog with its button `button`.
    void confirm(const QString &button = QStringLiteral("alertConfirm"));
    // Starts the client again with `user` signed in on the dashboard; what that sends is not recorded.
    void signInAs(const QString &user);
    // Sends `count` documents made by `document` (given 0, 1, ...) to `endpoint` as the demo administrator
    // from another desk, as the records a list pages through.
    void seed(const QString &endpoint, int count, const std::function<QJsonObject(int)> &document);
    // Registers `count` old patients of the prescriber `prescriberId` at another desk, named to come after
    // the demo camp's patients and numbered from registration C6-`firstNumber`; with a `cabin` (an `_id`),
    // each is then given a token there with `note` as its admin note.
    void seedOldPatients(int count, int firstNumber, const QString &prescriberId, const QString &cabin = {},
                         const QString &note = {});
    // The `_id` of the demo login `contact`.
    QByteArray staffId(const QString &contact) const;

protected:
    virtual const QList<requestwalk::Step> &steps() const = 0;
    // The demo login the walk starts with, signed in on the dashboard; empty: it starts at the login page.
    virtual QString startUser() const { return {}; }

private:
    QList<HttpRequest> apiRequests() const;

    QString m_otherDesk; // the login of the seeds' desk
    QByteArray filled(QByteArray body) const;
    static QByteArray sentBody(const HttpRequest &request);

private slots:
    void initTestCase();
    void cleanupTestCase();
    void requestDocuments_data();
    void requestDocuments();
};
