/*
 * Lists new token patients and gives a chosen one the next registration number of the running camp
 * series together with a doctor. allocate asks the server for the highest number in use and
 * openForm shows the proposal in a form session. The session's save request leads to
 * saveAllocation, which sends the assignment and reloads the list on success. m_proposing guards
 * the lookup and the session's busy mark guards the save.
 */
#include "case_allocation_controller.h"

#include "dataModels/patient_records.h"
#include "dynamicFiles/catalogues.h"
#include "dynamicFiles/commonArea/form_list_controller.h"
#include "dynamicFiles/commonArea/form_session.h"
#include "dynamicFiles/global_controller.h"
#include "lockedFiles/count_caption.h"
#include "lockedFiles/notice_center.h"
#include "modules/reception/patient_search.h"

namespace {

QString text(const char *latin) { return QString::fromLatin1(latin); }

// Shared by the form definition and the lookup in saveAllocation, which must use the same name or
// field returns null.
const QString doctorField = QStringLiteral("select_doctor");

} // namespace

CaseAllocationController::CaseAllocationController(QObject *parent) : ListPageController(parent) {}

void CaseAllocationController::onInit()
{
    // The two 1000s, one in the base query and one as the tab's page size, should be changed
    // together.
    ListTab *tab = addTab<PatientInfo>(text("Case Allocation"), PatientSearch::baseQuery(text("tokenNo"), 1000), 1000,
                                       QLatin1StringView("PatientInfo"));
    CountCaption::follow(tab, text("Case Allocation"));
}

QStringList CaseAllocationController::searchFields(int) const { return PatientSearch::fields(); }

QJsonArray CaseAllocationController::ownFilters(int) const
{
    return {QJsonObject{{text("patientType"), text("NEW")}}, QJsonObject{{text("patientLevel"), text("TOKEN")}}};
}

// Pads to at least three digits and never cuts: series "A" gives "A-007" for 7 and "A-1234" for
// 1234.
QString CaseAllocationController::registrationText(const QString &series, qint64 number)
{
    return series + u'-' + QString::number(number).rightJustified(3, u'0');
}

FormModel *CaseAllocationController::form() const { return m_session ? m_session->form() : nullptr; }

void CaseAllocationController::allocate(const QString &patientId)
{
    const std::optional<BusinessInfo> &camp = GlobalController::instance().businessInfoRecord();
    // Without a camp record there is no series to number in; a second call while a lookup runs is
    // dropped, so one form opens per lookup.
    if (m_proposing || !camp)
        return;
    m_proposing = true;
    // Copied now because the reply arrives later, when the camp record may have changed.
    const QString series = camp->newCampSeries;
    const qint64 start = camp->newCampStart;
    // Every patient of the running series counts, new and old.
    const QJsonObject document{
        {text("useModel"), text("Patient")},
        {text("useWhere"),
         QJsonObject{{text("$and"),
                      QJsonArray{QJsonObject{{text("campSeries"), series}},
                                 QJsonObject{{text("allocatedNo"), QJsonObject{{text("$ne"), 0}}}},
                                 QJsonObject{{text("status"), 1}}}}}},
        {text("useSort"), QJsonObject{{text("allocatedNo"), -1}}}};
    BasicApiProvider::instance()
        .jsonApi(text("common/getOne"), "POST", document, true)
        .then(this, [this, patientId, start](const Result<ApiReply> &reply) {
            // Cleared before the failure check; otherwise one failed lookup would block every
            // later allocation.
            m_proposing = false;
            if (!reply)
                return;
            const QJsonValue last = reply.value().body.toObject().value(text("data"));
            // The query sorts allocatedNo downwards and leaves out 0, so the record returned holds
            // the highest number: 41 proposes 42. With no record the series begins at the camp's
            // start number.
            const qint64 proposal =
                last.isObject() ? last.toObject().value(text("allocatedNo")).toInteger() + 1 : start;
            openForm(patientId, proposal);
        });
}

// Needs the camp record to be present, as allocate has checked, because it is dereferenced here
// without a test.
void CaseAllocationController::openForm(const QString &patientId, qint64 proposal)
{
    const QString series = GlobalController::instance().businessInfoRecord()->newCampSeries;
    auto *form = new FormModel({{
        .name = doctorField,
        .label = text("Case Taker"),
        .hint = text("Select Case Taker"),
        .kind = FormField::SearchChoice,
        .validators = {FormValidators::required()},
        .searchChoices = Catalogues::instance().doctorChoices(),
    }});
    // Deferred deletion lets an earlier session finish any handler still running before it goes.
    if (m_session)
        m_session->deleteLater();
    m_session = new FormSession({.formTitle = text("Regn # : ") + registrationText(series, proposal),
                                 .editing = false,
                                 .form = form,
                                 .showDelete = false},
                                this);
    // Patient and number are captured by value, so a save uses exactly what this form was opened
    // for.
    connect(m_session, &FormSession::saveRequested, this,
            [this, patientId, proposal] { saveAllocation(patientId, proposal); });
    m_session->show();
}

void CaseAllocationController::saveAllocation(const QString &patientId, qint64 proposal)
{
    // form() is null without a session, so it must be tested before m_session is used. Validation
    // comes last and marks the failing fields.
    if (!form() || m_session->busy() || !form()->validate())
        return;
    const QString doctor = form()->field(doctorField)->value();
    if (doctor.isEmpty()) {
        NoticeCenter::instance().myMaterialBanner(text("Case Taker Required"), text("error"));
        return;
    }
    // Set before sending, so another save request is ignored until the reply is in.
    m_session->setBusy(true);
    const QJsonObject body{{text("patientId"), patientId},
                           {text("campNumber"), QString::number(proposal)},
                           {text("campSeries"), GlobalController::instance().businessInfoRecord()->newCampSeries},
                           {text("doctor"), doctor}};
    // The session is captured as it was when sending, so the reply acts on that form even if
    // another has been opened since.
    BasicApiProvider::instance()
        .jsonApi(text("custom/assignAllocatedNo"), "POST", body, true)
        .then(this, [this, session = m_session](const Result<ApiReply> &reply) {
            if (reply) {
                if (session)
                    session->closePage();
                NoticeCenter::instance().myMaterialBanner(reply.value().body.toObject().toVariantMap());
                tab1()->reload();
            }
            // Runs after success and failure alike; after a failure the form has not been closed,
            // and the user can save again.
            if (session)
                session->setBusy(false);
        });
}
