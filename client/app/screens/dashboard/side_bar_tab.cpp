#include "screens/dashboard/side_bar_tab.h"

#include "catalogues/catalogues.h"
#include "records/date_time_handler.h"
#include "records/patient_records.h"
#include "records/side_records.h"
#include "screens/dashboard/notify_types.h"

namespace {

// A moment as the hour and minute of this computer's clock, e.g. "5:08 PM".
QString clockTime(const Timestamp &moment)
{
    const QDateTime local = moment.toDateTime().toLocalTime();
    return DateTimeHandler::myNowOnlyTimeForUser(local.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
}

} // namespace

SideBarTab::SideBarTab(int index, const QString &defaultTitle, QObject *parent) : ListTab(index, *this, parent)
{
    setTitle(defaultTitle);
    useRowsOf(false);
    // Nothing is shown before the first list arrives.
    abandon();
}

void SideBarTab::useRowsOf(bool printBatches)
{
    m_printFlag = printBatches;
    if (printBatches)
        setRows(RecordListModel::of<PrintBatch>(this), pageReaderOf<PrintBatch>(QLatin1StringView("PrintBatch")));
    else
        setRows(RecordListModel::of<PatientInfo>(this), pageReaderOf<PatientInfo>(QLatin1StringView("PatientInfo")));
}

void SideBarTab::configure(int type, const QCborArray &ownPrescriberFilter)
{
    QCborMap query = NotificationHelper::sideTabQuery(type, ownPrescriberFilter);
    if (type == m_type && query == baseQuery())
        return;
    const bool printBatches = NotificationHelper::listsPrintBatches(type);
    m_type = type;
    setTitle(NotificationHelper::nameOf(type));
    setBaseQuery(query);
    if (printBatches != m_printFlag)
        useRowsOf(printBatches);
    else
        rows()->clear();
    abandon();
    emit listChanged();
}

void SideBarTab::fetch()
{
    if (NotificationHelper::hasList(m_type))
        refreshNow();
}

QCborMap SideBarTab::pageDocument(const ListTab &, int, int) const { return baseQuery(); }

QString SideBarTab::pageEndpoint(const ListTab &) const { return QStringLiteral("common/getAll"); }

QVariantMap SideBarTab::rowTexts(int index) const
{
    if (index < 0 || index >= rows()->count())
        return {};
    if (m_printFlag) {
        const PrintBatch &batch = rows()->records<PrintBatch>().at(index);
        return {{QStringLiteral("title"), QStringLiteral("Batch %1").arg(rows()->count() - index)},
                {QStringLiteral("time"), clockTime(batch.createdAt)}};
    }
    const PatientInfo &patient = rows()->records<PatientInfo>().at(index);
    return {{QStringLiteral("age"), DateTimeHandler::ageText(QString::fromLatin1(patient.patientDob.toIso()))},
            {QStringLiteral("time"), clockTime(patient.rxSeries != 0 ? patient.cabinOutAt : patient.checkInAt)},
            {QStringLiteral("markedCategory"), patient.distanceCategory.id == Catalogues::markedDistanceCategory()}};
}

QString SideBarTab::rowId(int index) const
{
    if (index < 0 || index >= rows()->count())
        return {};
    return m_printFlag ? rows()->records<PrintBatch>().at(index).id : rows()->records<PatientInfo>().at(index).id;
}
