/*
 * Fills a side panel tab from a notification type and turns its records into row texts.
 * configure() picks the query and the kind of record, fetch() sends the request, and the tab
 * passes itself to ListTab as the source of the document and endpoint. m_printFlag tells which
 * record type the row model holds; rowTexts() and rowId() read the records by it, so flag and
 * model must change together, as they do in useRowsOf().
 */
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
    // Converted to local time before formatting, because the text handed on carries no time zone.
    const QDateTime local = moment.toDateTime().toLocalTime();
    return DateTimeHandler::myNowOnlyTimeForUser(local.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
}

// The tokens of the batch's first patients, "…" when more follow: "C1-001, C1-004 …".
QString batchTokens(const PrintBatch &batch)
{
    QStringList tokens;
    for (const QCborValue &token : batch.firstTokens)
        tokens << token.toString();
    // Two tokens of a batch of five slips get the "…", two of two do not.
    return tokens.join(QStringLiteral(", ")) + (batch.slipCount > tokens.size() ? QStringLiteral(" …") : QString());
}

// "Slip 2 Superseded", "Slips 2, 5 Superseded"; empty while every slip still holds.
QString supersededText(const QCborArray &slips)
{
    if (slips.isEmpty())
        return {};
    QStringList numbers;
    for (const QCborValue &slip : slips)
        numbers << QString::number(slip.toInteger());
    return (slips.size() == 1 ? QStringLiteral("Slip ") : QStringLiteral("Slips ")) +
        numbers.join(QStringLiteral(", ")) + QStringLiteral(" Superseded");
}

} // namespace

SideBarTab::SideBarTab(int index, const QString &defaultTitle, QObject *parent) : ListTab(index, *this, parent)
{
    setTitle(defaultTitle);
    // Patient rows are the starting model; configure() swaps it only when the kind of record
    // changes.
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
    // Configuring the same list again keeps its rows. Both parts are compared: types 5 and 8 share
    // a query but not a title, and types 3 and 4 can get another filter under the same number.
    if (type == m_type && query == baseQuery())
        return;
    const bool printBatches = NotificationHelper::listsPrintBatches(type);
    m_type = type;
    setTitle(NotificationHelper::nameOf(type));
    setBaseQuery(query);
    // Going from type 1 to 6 stays with patients and only empties the model, while going from 8 to
    // 9 replaces it with one for print batches.
    if (printBatches != m_printFlag)
        useRowsOf(printBatches);
    else
        rows()->clear();
    // A request for the former list may still be under way, and its reply must not fill this one.
    abandon();
    emit listChanged();
}

void SideBarTab::fetch()
{
    // Type 0, which the tab has until it is configured, sends nothing.
    if (NotificationHelper::hasList(m_type))
        refreshNow();
}

// Page and limit are ignored, as the whole list comes in one reply.
QCborMap SideBarTab::pageDocument(const ListTab &, int, int) const { return baseQuery(); }

QString SideBarTab::pageEndpoint(const ListTab &) const { return QStringLiteral("common/getAll"); }

QVariantMap SideBarTab::rowTexts(int index) const
{
    // Protects the at() calls below, which need a valid index; configure() can empty the list
    // while a row is still being asked for.
    if (index < 0 || index >= rows()->count())
        return {};
    if (m_printFlag) {
        const PrintBatch &batch = rows()->records<PrintBatch>().at(index);
        return {{QStringLiteral("title"), QStringLiteral("Batch %1").arg(rows()->count() - index)},
                {QStringLiteral("date"), DateTimeHandler::userDate(batch.createdAt.toDateTime().toLocalTime().date())},
                {QStringLiteral("time"), clockTime(batch.createdAt)},
                {QStringLiteral("slips"),
                 batch.slipCount == 1 ? QStringLiteral("1 Slip") : QStringLiteral("%1 Slips").arg(batch.slipCount)},
                {QStringLiteral("tokens"), batchTokens(batch)},
                {QStringLiteral("superseded"), supersededText(batch.supersededSlips)}};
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
