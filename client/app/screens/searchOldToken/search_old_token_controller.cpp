/*
 * Finds old patients by a search, edits their records in a form and gives a patient a token. Form
 * values pass through formValues(), which splits the registration number into series and number
 * before they are saved. A token takes three requests, each started by the reply to the one
 * before: the prescriber's cabin, the highest token in use there, and the assignment. m_tokenBusy
 * keeps a second createToken() out while the first two run.
 */
#include "screens/searchOldToken/search_old_token_controller.h"

#include "catalogues/catalogues.h"
#include "forms/fields/form_model.h"
#include "notices/notice_center.h"
#include "patients/patient_form.h"
#include "patients/patient_media.h"
#include "patients/patient_search.h"
#include "records/patient_records.h"
#include "screens/timeline/timeline_controller.h"
#include "session/session.h"

#include <algorithm>

namespace {

QString text(const char *latin) { return QString::fromLatin1(latin); }

// A missing or wrongly typed part of the reply gives an empty object, so callers test isEmpty()
// instead of each step.
QJsonObject dataOf(const ApiReply &reply) { return reply.body.toObject().value(text("data")).toObject(); }

} // namespace

SearchOldTokenController::SearchOldTokenController(QObject *parent)
    : FormListController(QStringLiteral("profilePicture"), parent),
      m_feedback(new PatientFeedback(this, this)),
      m_patientForm(new PatientForm(this))
{}

void SearchOldTokenController::onInit()
{
    addTab<PatientInfo>(text("Old Patients"), PatientSearch::baseQuery(text("tokenNo"), 1000), 1000,
                        QLatin1StringView("PatientInfo"));
}

bool SearchOldTokenController::sendsPage(const ListTab &tab) const { return !tab.searchText().isEmpty(); }

QStringList SearchOldTokenController::searchFields(int) const { return PatientSearch::fields(); }

QCborArray SearchOldTokenController::ownFilters(int) const { return {QCborMap{{text("patientType"), text("OLD")}}}; }

bool SearchOldTokenController::mediaAvailable() { return PatientMedia::available(); }

void SearchOldTokenController::openMedia(const QString &selectedTitle, const QVariantMap &patient)
{
    PatientMedia::open(selectedTitle, patient);
}

void SearchOldTokenController::openTimeline(const QVariantMap &patient)
{
    // Without this permission a press on the row does nothing.
    if (Session::instance().mayDo(text("search_open_profile")))
        TimelineController::open(patient);
}

// Puts the registration number before the shared patient fields and the prescriber after them. The
// record holds the prescriber as a map, of which the form takes only the id; with no prescriber
// the value is empty and the required check asks for one.
FormModel *SearchOldTokenController::buildForm(int, const QVariantMap &record)
{
    QList<FormField::Definition> definitions{{.name = text("allocatedNoDisplay"),
                                              .label = text("Regn #"),
                                              .capitalizeWords = true,
                                              .validators = {FormValidators::required()},
                                              .parts = 2}};
    definitions.append(PatientForm::oldPatientFields(record));
    definitions.append({.name = text("prescribedBy"),
                        .label = text("Prescribed By"),
                        .hint = text("Select Prescribed By"),
                        .kind = FormField::SearchChoice,
                        .value = record.value(text("prescribedBy")).toMap().value(text("id")).toString(),
                        .validators = {FormValidators::required()},
                        .parts = 2,
                        .searchChoices = Catalogues::instance().prescriberChoices()});
    return m_patientForm->build(definitions, record);
}

// Removes the spaces and splits at the first dash. "AB - 123-4" becomes "AB-123-4" with series
// "AB" and number 123, since only the part up to the next dash is read as the number. "AB123" has
// no dash and "AB-12x" has no whole number, so both are refused.
Result<SearchOldTokenController::Registration> SearchOldTokenController::readRegistration(const QString &typed)
{
    QString display = typed;
    display.remove(u' ');
    const qsizetype dash = display.indexOf(u'-');
    if (dash < 0)
        return Result<Registration>::fail(text("The registration number needs a \"-\" between series and number."));
    bool whole = false;
    const qint64 number = display.mid(dash + 1).section(u'-', 0, 0).toLongLong(&whole);
    if (!whole)
        return Result<Registration>::fail(text("The registration number must end in a whole number."));
    return Result<Registration>::ok({display.left(dash), number, display});
}

// Adds the district to the form's values, then replaces the typed registration number with its
// checked parts. A failure at either step is returned as an error and no document is made.
Result<QCborMap> SearchOldTokenController::formValues(int tab) const
{
    Result<QCborMap> values = m_patientForm->withDistrict(FormListController::formValues(tab));
    if (!values)
        return values;
    const Result<Registration> registration =
        readRegistration(values.value().value(text("allocatedNoDisplay")).toString());
    if (!registration)
        return Result<QCborMap>::fail(registration.error());
    QCborMap document{{text("campSeries"), registration.value().campSeries},
                      {text("allocatedNo"), registration.value().allocatedNo}};
    for (auto it = values.value().begin(); it != values.value().end(); ++it)
        document.insert(it.key(), it.value());
    // This must follow the loop, which has just copied the number as typed; the insert replaces it
    // with the form without spaces.
    document.insert(text("allocatedNoDisplay"), registration.value().display);
    return Result<QCborMap>::ok(document);
}

// Signals only a real change, so the paths below may clear the state without checking it first.
void SearchOldTokenController::setTokenBusy(bool busy)
{
    if (busy == m_tokenBusy)
        return;
    m_tokenBusy = busy;
    emit tokenBusyChanged();
}

// Takes the patient from the rows now loaded, so an id that is no longer listed does nothing, as
// does a press while a token is being prepared.
void SearchOldTokenController::createToken(const QString &patientId)
{
    const QList<PatientInfo> &rows = tab1()->rows()->records<PatientInfo>();
    const auto found =
        std::find_if(rows.begin(), rows.end(), [&](const PatientInfo &row) { return row.id == patientId; });
    if (found == rows.end() || m_tokenBusy)
        return;
    // A copy, because the replies come later and the list may have been reloaded by then, which
    // would leave `found` pointing at rows that are gone.
    const PatientInfo patient = *found;
    if (!patient.prescribedBy) {
        // The token belongs to the prescriber's cabin: without one there is nothing to propose.
        NoticeCenter::instance().myMaterialBanner(text("Prescriber Required: choose it in the patient's Edit form"),
                                                  text("error"));
        return;
    }
    // From here each way out of the lookups must clear the busy state, or no further token could
    // be asked for.
    setTokenBusy(true);
    const QCborMap prescriberQuery{{text("useModel"), text("Prescriber")},
                                   {text("useWhere"), QCborMap{{text("_id"), patient.prescribedBy->id}}}};
    BasicApiProvider::instance()
        .jsonApi(text("common/getOne"), "POST", prescriberQuery, true)
        .then(this, [this, patient](const Result<ApiReply> &prescriber) {
            const QJsonObject cabin =
                prescriber ? dataOf(prescriber.value()).value(text("cabinNumber")).toObject() : QJsonObject{};
            // An empty cabin covers a failed request, an unknown prescriber and a prescriber
            // without a cabin alike.
            if (cabin.isEmpty())
                return setTokenBusy(false);
            const QString cabinId = cabin.value(text("_id")).toString();
            // The two parts are joined as text, not added: staffContact "3" and limitFromOld 101
            // give "3101". This is the proposal when the category has no token in this cabin yet.
            const QString first =
                cabin.value(text("staffContact")).toString() + QString::number(patient.distanceCategory.limitFromOld);
            // Limits the search to active old patients of the same distance category and cabin who
            // hold a token; tokenNo 0 is left out. Sorted downwards, the one record returned is
            // the highest.
            const QCborArray where{
                QCborMap{{text("distanceCategory"), patient.distanceCategory.id}},
                QCborMap{{text("tokenCabin"), cabinId}}, QCborMap{{text("patientType"), text("OLD")}},
                QCborMap{{text("tokenNo"), QCborMap{{text("$ne"), 0}}}}, QCborMap{{text("status"), 1}}};
            const QCborMap lastTokenQuery{{text("useModel"), text("Patient")},
                                          {text("useWhere"), QCborMap{{text("$and"), where}}},
                                          {text("useSort"), QCborMap{{text("tokenNo"), -1}}}};
            BasicApiProvider::instance()
                .jsonApi(text("common/getOne"), "POST", lastTokenQuery, true)
                .then(this, [this, patient, cabinId, first](const Result<ApiReply> &last) {
                    // A failed request must not be taken for an empty answer: that would propose
                    // the first token although others may be in use.
                    if (!last)
                        return setTokenBusy(false);
                    const QJsonObject highest = dataOf(last.value());
                    // With 3107 as the highest token the proposal is "3108"; with no record found
                    // it is the first token from above.
                    const QString proposal =
                        highest.isEmpty() ? first : QString::number(highest.value(text("tokenNo")).toInteger() + 1);
                    askForToken(patient, cabinId, proposal);
                });
        });
}

// Sends the proposed token with the patient, category and cabin to the server. The camp series
// comes from the session's record and is empty when there is none.
void SearchOldTokenController::askForToken(const PatientInfo &patient, const QString &cabin,
                                           const QString &possibleToken)
{
    setTokenBusy(false);
    const std::optional<BusinessInfo> &camp = Session::instance().businessInfoRecord();
    const QCborMap body{{text("patientId"), patient.id}, {text("distanceCategoryId"), patient.distanceCategory.id},
                        {text("tokenCabin"), cabin},     {text("possibleToken"), possibleToken},
                        {text("adminNote"), QString()},  {text("campSeries"), camp ? camp->newCampSeries : QString()}};
    BasicApiProvider::instance()
        .jsonApi(text("custom/assignTokenOldPatient"), "POST", body, true)
        .then(this, [this](const Result<ApiReply> &reply) {
            if (!reply)
                return;
            // The notice shows the server's own answer, and the reload brings the patient's row up
            // to date with it. After a failure the list is left as it is.
            NoticeCenter::instance().myMaterialBannerHardDismiss(reply.value().body.toObject().toVariantMap());
            tab1()->reload();
        });
}
