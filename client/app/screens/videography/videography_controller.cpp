#include "screens/videography/videography_controller.h"

#include "forms/fields/form_model.h"
#include "lists/count_caption.h"
#include "notices/notice_center.h"
#include "patients/patient_search.h"
#include "records/patient_records.h"
#include "session/session.h"

namespace {

QString text(const char *latin) { return QString::fromLatin1(latin); }

const QString title = QStringLiteral("Videography");
const QString answerKey = QStringLiteral("videoConfirmation");

QString campSeries()
{
    const std::optional<BusinessInfo> &camp = Session::instance().businessInfoRecord();
    return camp ? camp->newCampSeries : QString();
}

} // namespace

VideographyController::VideographyController(QObject *parent) : ListPageController(parent) {}

void VideographyController::onInit()
{
    ListTab *tab = addTab<PrescriptionWindow>(title, PatientSearch::baseQuery(text("allocatedNo"), 1000), 1000,
                                              QLatin1StringView("PrescriptionWindow"));
    CountCaption::follow(tab, title);
}

QStringList VideographyController::searchFields(int) const { return PatientSearch::fields(); }

QCborArray VideographyController::ownFilters(int) const { return {QCborMap{{text("isVideoGraphyRequired"), true}}}; }

// The queue is read with each patient's current prescription joined in.
QString VideographyController::pageEndpoint(int) const { return text("custom/getWindowsData"); }

QString VideographyController::tokenText(qint64 number) { return QStringLiteral("%1").arg(number, 3, 10, QChar(u'0')); }

void VideographyController::setConfirming(const QVariantMap &patient)
{
    if (m_confirmation)
        m_confirmation->deleteLater();
    m_confirmation = nullptr;
    if (!patient.isEmpty()) {
        m_confirmation = new FormModel({{.name = answerKey,
                                         .label = text("Videography Performed"),
                                         .kind = FormField::Radio,
                                         .choices = {text("YES"), text("NO")},
                                         .validators = {FormValidators::required()}}},
                                       this);
    }
    m_confirming = patient;
    emit confirmingChanged();
}

void VideographyController::setBusy(bool busy)
{
    if (busy == m_busy)
        return;
    m_busy = busy;
    emit busyChanged();
}

void VideographyController::openConfirmation(const QVariantMap &patient)
{
    if (!m_busy)
        setConfirming(patient);
}

void VideographyController::cancelConfirmation()
{
    if (!m_busy)
        setConfirming({});
}

void VideographyController::confirmVideography()
{
    if (m_busy || !m_confirmation || !m_confirmation->validateQuietly())
        return;
    const QString patientId = m_confirming.value(text("id")).toString();
    if (m_confirmation->field(answerKey)->value() == u"NO")
        return recordNotFilmed(patientId);
    setConfirming({});
    proposeToken(patientId);
}

// The dialog stays open until the server has the answer, so a failure can be sent again.
void VideographyController::recordNotFilmed(const QString &patientId)
{
    sendAnswer({{text("patientId"), patientId}, {text("campSeries"), campSeries()}, {text("rejectToken"), true}},
               [this] { setConfirming({}); });
}

// The proposal counts the running series' tokens; it is only shown, the server numbers the patient.
void VideographyController::proposeToken(const QString &patientId)
{
    setBusy(true);
    const QCborArray where{QCborMap{{text("campSeries"), campSeries()}},
                           QCborMap{{text("videographyTokenNo"), QCborMap{{text("$ne"), 0}}}},
                           QCborMap{{text("status"), 1}}};
    const QCborMap query{{text("useModel"), text("Patient")},
                         {text("useWhere"), QCborMap{{text("$and"), where}}},
                         {text("useSort"), QCborMap{{text("videographyTokenNo"), -1}}}};
    BasicApiProvider::instance()
        .jsonApi(text("common/getOne"), "POST", query, true)
        .then(this, [this, patientId](const Result<ApiReply> &reply) {
            setBusy(false);
            if (!reply)
                return;
            const QJsonObject last = reply.value().body.toObject().value(text("data")).toObject();
            askForAssignment(patientId, last.isEmpty() ? 1 : last.value(text("videographyTokenNo")).toInteger() + 1);
        });
}

void VideographyController::askForAssignment(const QString &patientId, qint64 proposal)
{
    ConfirmRequest request;
    request.title = text("Videography Token # : ") + tokenText(proposal);
    request.confirmLabel = text("Assign");
    NoticeCenter::instance().confirm(request, [self = QPointer(this), patientId] {
        if (self)
            self->assignToken(patientId);
    });
}

void VideographyController::assignToken(const QString &patientId)
{
    sendAnswer({{text("patientId"), patientId}, {text("campSeries"), campSeries()}}, [] {});
}

void VideographyController::sendAnswer(const QCborMap &body, const std::function<void()> &answered)
{
    setBusy(true);
    BasicApiProvider::instance()
        .jsonApi(text("custom/assignedVideographyTokenNo"), "POST", body, true)
        .then(this, [this, answered](const Result<ApiReply> &reply) {
            setBusy(false);
            if (!reply)
                return;
            NoticeCenter::instance().myMaterialBanner(reply.value().body.toObject().toVariantMap());
            tab1()->reload();
            answered();
        });
}
