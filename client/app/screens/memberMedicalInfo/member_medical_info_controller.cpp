/*
 * Lists one patient's media of one kind and publishes the loaded rows as day groups for the page.
 * onInit reads the patient and the kind from the route's arguments, and these two values then
 * drive the title, the list's filters and the extra values of a saved entry. Changes in the list's
 * rows or state lead to rebuildGroups, which derives the groups afresh from what is loaded.
 */
#include "screens/memberMedicalInfo/member_medical_info_controller.h"

#include "navigation/app_navigator.h"
#include "navigation/route_paths.h"
#include "records/date_time_handler.h"
#include "records/record_fields.h"
#include "screens/memberMedicalInfo/media_groups.h"

#include <QTimer>

namespace {

QString text(const char *latin) { return QString::fromLatin1(latin); }

const QString dateKey = QStringLiteral("mediaDate");
const QString remarksKey = QStringLiteral("remarks");

} // namespace

MemberMedicalInfoController::MemberMedicalInfoController(QObject *parent)
    : FormListController(QStringLiteral("documents"), parent)
{}

QCborMap MemberMedicalInfoController::baseQuery()
{
    // The where part stays empty here because the patient and the kind are known only per screen;
    // ownFilters supplies them. The sort of -1 on mediaDate puts the newest rows first, and the
    // day groups inherit that order.
    return {{text("useModel"), text("MemberMedia")},
            {text("useWhere"), QCborMap{}},
            {text("useSort"), QCborMap{{dateKey, -1}}},
            {text("useLimit"), 20},
            {text("useMessage"), text("Media Entry")}};
}

void MemberMedicalInfoController::onInit()
{
    const QVariantMap arguments = AppNavigator::instance().arguments();
    m_patient = arguments.value(text("patientData")).toMap();
    m_selectedTitle = arguments.value(text("selectedTitle")).toString();
    if (m_patient.isEmpty() || m_selectedTitle.isEmpty()) {
        // The zero timer lets onInit return to the event loop before the route is left. No tab is
        // added on this path.
        QTimer::singleShot(0, this, [] { AppNavigator::instance().backFrom(RoutePath::memberMedicalInfo); });
        return;
    }
    ListTab *media = addTab<MemberMedia>(m_patient.value(text("patientName")).toString() + text("'s ") +
                                             m_selectedTitle + text(" Media"),
                                         baseQuery(), 20, QLatin1StringView("MemberMedia"));
    // A load can change the rows, the state or both, so both signals lead to a rebuild; the
    // comparison in rebuildGroups drops the repeats.
    connect(media, &ListTab::rowCountChanged, this, &MemberMedicalInfoController::rebuildGroups);
    connect(media, &ListTab::stateChanged, this, &MemberMedicalInfoController::rebuildGroups);
}

void MemberMedicalInfoController::rebuildGroups()
{
    QVariantList groups;
    for (const MediaCombo &day : groupMediaByDay(tab1()->rows()->records<MemberMedia>())) {
        QVariantList media;
        for (const MemberMedia &item : day.media)
            media.append(toVariantMap(item));
        const QDateTime date = day.mediaDate.toDateTime();
        groups.append(QVariantMap{
            {dateKey, date}, {text("heading"), DateTimeHandler::userDate(date.date())}, {text("media"), media}});
    }
    // Equal groups raise no signal, so the page is not told to redraw for a change that leaves its
    // content the same.
    if (groups == m_dateGroups)
        return;
    m_dateGroups = groups;
    emit dateGroupsChanged();
}

FormModel *MemberMedicalInfoController::buildForm(int, const QVariantMap &record)
{
    // An existing entry keeps its own date, and a new one starts at today.
    const QDate date = record.contains(dateKey) ? record.value(dateKey).toDateTime().date() : QDate::currentDate();
    return new FormModel({
        {.name = dateKey,
         .label = text("Date"),
         .kind = FormField::Date,
         .value = DateTimeHandler::myDateForInput(date),
         .validators = {FormValidators::required()}},
        {.name = remarksKey,
         .label = text("Remarks - If Any"),
         .value = record.value(remarksKey).toString(),
         .lines = 4},
    });
}

QCborMap MemberMedicalInfoController::extraFormValues(int tab) const
{
    QCborMap values = FormListController::extraFormValues(tab);
    // These are the same two keys and values that ownFilters asks for, so a new entry matches the
    // list it was made from. Change them together.
    values.insert(text("memberId"), m_patient.value(text("id")).toString());
    values.insert(text("entryType"), m_selectedTitle);
    return values;
}

Result<QCborMap> MemberMedicalInfoController::formValues(int tab) const
{
    // The picture is checked before the fields, so a form without one fails with this message
    // whatever its other values are.
    if (firstImageName().isEmpty())
        return Result<QCborMap>::fail(text("Media File is Required"));
    return FormListController::formValues(tab);
}

QCborArray MemberMedicalInfoController::ownFilters(int) const
{
    return {QCborMap{{text("memberId"), m_patient.value(text("id")).toString()}},
            QCborMap{{text("entryType"), m_selectedTitle}}};
}
