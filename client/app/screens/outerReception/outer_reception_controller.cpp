/*
 * Keeps a queue of patients without a token, with a caption that counts them by distance category,
 * and requests tokens for them. Each finished load starts the m_caption timer, whose timeout
 * recounts the loaded rows through prepareTopData. assignToken sends the chosen row's data to the
 * server and reloads the list on success, which in turn leads to a new count.
 */
#include "screens/outerReception/outer_reception_controller.h"

#include "catalogues/catalogues.h"
#include "notices/notice_center.h"
#include "patients/patient_search.h"
#include "records/patient_records.h"

#include <algorithm>

OuterReceptionController::OuterReceptionController(QObject *parent) : ListPageController(parent)
{
    // Starting a running QTimer restarts it, so a burst of list changes gives one recount, 500 ms
    // after the last of them.
    m_caption.setSingleShot(true);
    m_caption.setInterval(captionDelayMs);
    connect(&m_caption, &QTimer::timeout, this, [this] { tab1()->setTitle(prepareTopData()); });
}

void OuterReceptionController::onInit()
{
    ListTab *tab = addTab<PatientInfo>(QStringLiteral("Outer Reception"),
                                       PatientSearch::baseQuery(QStringLiteral("patientName"), 1000), 1000,
                                       QLatin1StringView("PatientInfo"));
    // The counts follow every load, the in-place refreshes included.
    connect(tab, &ListTab::stateChanged, this, [this, tab] {
        if (!tab->isLoading())
            m_caption.start();
    });
}

QStringList OuterReceptionController::searchFields(int) const { return PatientSearch::fields(); }

QCborArray OuterReceptionController::ownFilters(int) const
{
    return {QCborMap{{QStringLiteral("patientType"), QStringLiteral("NEW")}},
            QCborMap{{QStringLiteral("patientLevel"), QStringLiteral("PREREG")}}};
}

QString OuterReceptionController::prepareTopData() const
{
    const QList<PatientInfo> &rows = tab1()->rows()->records<PatientInfo>();
    QString caption = QStringLiteral("Outer Reception");
    // With three loaded rows in Local and none in Far Away, the caption ends in " | Local : 3 |
    // Far Away : 0". Rows are matched by category id, and a row whose category is not in the
    // catalogue is counted nowhere.
    for (const DistanceCategory &category : Catalogues::instance().distanceCategoryList()) {
        const auto waiting = std::count_if(rows.begin(), rows.end(), [&category](const PatientInfo &patient) {
            return patient.distanceCategory.id == category.id;
        });
        caption += QStringLiteral(" | %1 : %2").arg(category.distanceCategory).arg(waiting);
    }
    return caption;
}

void OuterReceptionController::assignToken(const QString &patientId)
{
    const QList<PatientInfo> &rows = tab1()->rows()->records<PatientInfo>();
    const auto patient =
        std::find_if(rows.begin(), rows.end(), [&](const PatientInfo &row) { return row.id == patientId; });
    // The row may have left the list since it was drawn; then no request is sent.
    if (patient == rows.end())
        return;
    // The limits come from the patient's own row, not from the catalogue, and travel as strings.
    const DistanceCategory &category = patient->distanceCategory;
    const QCborMap body{{QStringLiteral("patientId"), patient->id},
                        {QStringLiteral("distanceCategoryId"), category.id},
                        {QStringLiteral("limitFromNew"), QString::number(category.limitFromNew)},
                        {QStringLiteral("limitToNew"), QString::number(category.limitToNew)}};
    // The list's presses wait for the answer, so a second press never reaches the row that takes
    // this patient's place.
    tab1()->presses()->hold();
    BasicApiProvider::instance()
        .jsonApi(QStringLiteral("custom/assignTokenNewPatient"), "POST", body, true)
        .then(this, [this](const Result<ApiReply> &reply) {
            // Released before the result is looked at, so a failed request does not leave the
            // list's presses held.
            tab1()->presses()->release();
            if (!reply)
                return; // the server client has shown why
            NoticeCenter::instance().myMaterialBannerHardDismiss(reply.value().body.toObject().toVariantMap());
            tab1()->reload();
        });
}
