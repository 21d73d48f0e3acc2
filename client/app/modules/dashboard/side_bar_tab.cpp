/*
 * Fills one side-panel tab: configure() turns a notification type into a query, fetch() sends it,
 * and applyReply() puts the reply's records into the row model. configure() has to come first, as
 * fetch() does nothing for a type without a list. m_printFlag names the record type that m_rows
 * holds, so the two change together, and the methods that read rows choose their type by it.
 */
#include "modules/dashboard/side_bar_tab.h"

#include "dataModels/patient_records.h"
#include "dataModels/side_records.h"
#include "dynamicFiles/global_controller.h"
#include "lockedFiles/api_utils.h"
#include "lockedFiles/date_time_handler.h"
#include "lockedFiles/notice_center.h"
#include "modules/dashboard/notify_types.h"

namespace {

// A moment as the hour and minute of this computer's clock, e.g. "5:08 PM".
QString clockTime(const Timestamp &moment)
{
    // Converted to local time before formatting, because the text handed on carries no time zone.
    const QDateTime local = moment.toDateTime().toLocalTime();
    return DateTimeHandler::myNowOnlyTimeForUser(local.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
}

} // namespace

SideBarTab::SideBarTab(const QString &defaultTitle, QObject *parent)
    : QObject(parent), m_title(defaultTitle)
{
    // Gives the tab a model from the start, so the row count can be read before configure().
    // Patient rows match the initial m_printFlag of false.
    setRows(RecordListModel::of<PatientInfo>(this));
}

void SideBarTab::setRows(RecordListModel *rows)
{
    // Deleted later and not at once, since a view may still hold the old model until it handles
    // the listChanged that configure() emits after the swap.
    if (m_rows)
        m_rows->deleteLater();
    m_rows = rows;
    connect(m_rows, &RecordListModel::countChanged, this, &SideBarTab::rowCountChanged);
}

void SideBarTab::configure(int type, const QJsonArray &ownPrescriberFilter)
{
    QJsonObject query = NotificationHelper::sideTabQuery(type, ownPrescriberFilter);
    // The same list again keeps its rows and its generation, so a request already under way still
    // counts.
    if (type == m_type && query == m_query)
        return;
    const bool printBatches = NotificationHelper::listsPrintBatches(type);
    ++m_listGeneration;
    m_type = type;
    m_title = NotificationHelper::nameOf(type);
    m_query = std::move(query);
    if (printBatches != m_printFlag) {
        m_printFlag = printBatches;
        setRows(printBatches ? RecordListModel::of<PrintBatch>(this) : RecordListModel::of<PatientInfo>(this));
    } else {
        m_rows->clear();
    }
    setLoading(true);
    emit listChanged();
    // Emitted by hand because a freshly swapped model starts empty without reporting any change of
    // count.
    emit rowCountChanged();
}

void SideBarTab::fetch()
{
    if (!NotificationHelper::hasList(m_type))
        return;
    setLoading(true);
    const quint64 generation = m_listGeneration;
    BasicApiProvider::instance()
        .jsonApi(QStringLiteral("common/getAll"), "POST", m_query, true)
        .then(this, [this, generation](const Result<ApiReply> &reply) {
            // A request sent at generation 3 is dropped here once configure() has moved on to 4.
            // Loading is left alone, because by then the flag belongs to the newer list.
            if (generation != m_listGeneration)
                return;
            if (reply)
                applyReply(reply.value());
            setLoading(false);
        });
}

void SideBarTab::applyReply(const ApiReply &reply)
{
    if (m_printFlag) {
        Result<QList<PrintBatch>> batches = ApiUtils::apiJsonHelper<PrintBatch>(reply, QLatin1StringView("PrintBatch"));
        // A reply that cannot be read as records shows its error and leaves the earlier rows in
        // place.
        if (!batches)
            return NoticeCenter::instance().myMaterialBanner(batches.error(), QStringLiteral("error"));
        m_rows->setRecords(std::move(batches).value());
    } else {
        Result<QList<PatientInfo>> patients
            = ApiUtils::apiJsonHelper<PatientInfo>(reply, QLatin1StringView("PatientInfo"));
        if (!patients)
            return NoticeCenter::instance().myMaterialBanner(patients.error(), QStringLiteral("error"));
        m_rows->setRecords(std::move(patients).value());
    }
}

QVariantMap SideBarTab::rowTexts(int index) const
{
    if (index < 0 || index >= m_rows->count())
        return {};
    if (m_printFlag) {
        const PrintBatch &batch = m_rows->records<PrintBatch>().at(index);
        return {{QStringLiteral("title"), QStringLiteral("Batch %1").arg(m_rows->count() - index)},
                {QStringLiteral("time"), clockTime(batch.createdAt)}};
    }
    const PatientInfo &patient = m_rows->records<PatientInfo>().at(index);
    // An rxSeries of 0 counts as having no prescription, so the check-in time is shown.
    return {{QStringLiteral("age"), DateTimeHandler::ageText(QString::fromLatin1(patient.patientDob.toIso()))},
            {QStringLiteral("time"), clockTime(patient.rxSeries != 0 ? patient.cabinOutAt : patient.checkInAt)},
            {QStringLiteral("markedCategory"),
             patient.distanceCategory.id == GlobalController::markedDistanceCategory()}};
}

QString SideBarTab::rowId(int index) const
{
    if (index < 0 || index >= m_rows->count())
        return {};
    return m_printFlag ? m_rows->records<PrintBatch>().at(index).id : m_rows->records<PatientInfo>().at(index).id;
}

void SideBarTab::setLoading(bool loading)
{
    if (m_loading == loading)
        return;
    m_loading = loading;
    emit loadingChanged();
}
