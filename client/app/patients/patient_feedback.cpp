/*
 * Fetches a patient's feedback score, takes a newly picked one and inserts it as a separate
 * Feedback document. openFeedback() reads the score and hands it to patientFeedback(), which
 * clears the old choice and opens the dialog; choose() then records a pick and save() sends it.
 * Both requests share one busy flag, so neither starts while the other is running. A stored score
 * closes the dialog, shows the reply as a banner and has the list fetch again.
 */
#include "patients/patient_feedback.h"

#include "lists/list_page_controller.h"
#include "network/basic_api_provider.h"
#include "notices/notice_center.h"
#include "session/session.h"

#include <QCborArray>
#include <QCborMap>
#include <QJsonObject>

namespace {

QString text(const char *latin) { return QString::fromLatin1(latin); }

} // namespace

PatientFeedback::PatientFeedback(ListPageController *list, QObject *parent) : QObject(parent), m_list(list) {}

QStringList PatientFeedback::scores()
{
    // The scores are text, "1" to "10", so a score stands one place below its number: "7" is at
    // index 6.
    QStringList all;
    for (int score = 1; score <= 10; ++score)
        all.append(QString::number(score));
    return all;
}

void PatientFeedback::openFeedback(const QString &patientId)
{
    if (m_busy)
        return;
    setBusy(true);
    const QCborMap query{{text("useModel"), text("Feedback")},
                         {text("useWhere"),
                          QCborMap{{text("$and"),
                                    QCborArray{QCborMap{{text("patient"), patientId}}, QCborMap{{text("status"), 1}},
                                               QCborMap{{text("feedbackType"), text("PAT")}}}}}}};
    BasicApiProvider::instance()
        .jsonApi(text("common/getOne"), "POST", query, true)
        .then(this, [this, patientId](const Result<ApiReply> &reply) {
            setBusy(false);
            if (!reply)
                return;
            const QJsonValue current =
                reply.value().body.toObject().value(text("data")).toObject().value(text("feedback"));
            // A numeric score becomes text so that currentIndex() can find it among scores(): 7
            // turns into "7". A reply without a score gives an empty string, hence index -1.
            patientFeedback(current.isDouble() ? QString::number(current.toInteger()) : current.toString(), patientId);
        });
}

void PatientFeedback::patientFeedback(const QString &currentScore, const QString &patientId)
{
    m_patientId = patientId;
    m_currentScore = currentScore;
    // Drops a choice made for an earlier patient, so save() does nothing until a new score is
    // picked.
    choose({});
    // Comes last because currentScore and currentIndex announce themselves through openChanged.
    setOpen(true);
}

void PatientFeedback::choose(const QString &score)
{
    if (m_chosenScore == score)
        return;
    m_chosenScore = score;
    emit chosenScoreChanged();
}

void PatientFeedback::save()
{
    if (m_chosenScore.isEmpty() || m_busy)
        return;
    // Without a business record the campSeries is sent as an empty string.
    const std::optional<BusinessInfo> &camp = Session::instance().businessInfoRecord();
    const QCborMap document{{text("useModel"), text("Feedback")},
                            {text("useWhere"), QCborMap{{text("status"), 1}}},
                            {text("useMessage"), text("Feedback Info")},
                            {text("useData"),
                             QCborMap{{text("campSeries"), camp ? camp->newCampSeries : QString()},
                                      {text("patient"), m_patientId},
                                      {text("feedback"), m_chosenScore},
                                      {text("feedbackType"), text("PAT")}}}};
    setBusy(true);
    BasicApiProvider::instance()
        .jsonApi(text("common/insertOne"), "POST", document, true)
        .then(this, [this](const Result<ApiReply> &reply) {
            setBusy(false);
            // A refusal has shown its notice; the dialog stays for another try.
            if (!reply)
                return;
            setOpen(false);
            NoticeCenter::instance().myMaterialBanner(reply.value().body.toObject().toVariantMap());
            // The list may have been destroyed while the request ran; the QPointer is null then.
            if (m_list)
                m_list->resetThenFetchNewData(0, text("server"));
        });
}

void PatientFeedback::cancel() { setOpen(false); }

void PatientFeedback::setBusy(bool busy)
{
    if (m_busy == busy)
        return;
    m_busy = busy;
    emit busyChanged();
}

void PatientFeedback::setOpen(bool open)
{
    if (m_open == open)
        return;
    m_open = open;
    emit openChanged();
}
