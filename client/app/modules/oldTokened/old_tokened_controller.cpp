/*
 * Lists the old patients who hold a token for one chosen cabin. onReady() fetches the staff, keeps
 * those that are cabins and chooses the first through filterHelper(), which reloads the tab. From
 * then on pageDocument() adds the chosen cabin to each page request; before that it returns the
 * base document unchanged.
 */
#include "old_tokened_controller.h"

#include "dataModels/patient_records.h"
#include "lockedFiles/api_utils.h"
#include "modules/reception/patient_search.h"

#include <algorithm>
#include <tuple>

namespace {

QString text(const char *latin) { return QString::fromLatin1(latin); }

// The access level status that marks a staff record as a cabin.
constexpr qint64 cabinKind = 3;

} // namespace

OldTokenedController::OldTokenedController(QObject *parent) : ListPageController(parent) {}

void OldTokenedController::onInit()
{
    ListTab *tab = addTab<PatientInfo>(text("Tokened Patients"), PatientSearch::baseQuery(text("tokenNo"), 1000), 1000,
                                       QLatin1StringView("PatientInfo"));
    tab->setRefreshIntervalMs(refreshMs);
}

void OldTokenedController::onReady() { fetchDropData(); }

QVariantList OldTokenedController::cabins() const
{
    QVariantList list;
    for (const StaffInfo &cabin : m_cabins)
        list.append(QVariantMap{{text("id"), cabin.id}, {text("name"), cabin.staffName}});
    return list;
}

void OldTokenedController::fetchDropData()
{
    // This request takes a list of queries, so even a single one is wrapped in an array, and its
    // records come back as the first element of a tuple.
    const QJsonObject query{{text("useData"),
                             QJsonArray{QJsonObject{{text("useModel"), text("AdminStaff")},
                                                    {text("useWhere"), QJsonObject{{text("status"), 1}}},
                                                    {text("useSort"), text("staffName")}}}}};
    BasicApiProvider::instance()
        .jsonApi(text("common/getMultipleAll"), "POST", query, true)
        .then(this, [this](const Result<ApiReply> &reply) {
            if (!reply)
                return; // the server client has shown why; no cabin, nothing listed
            const auto staff = ApiUtils::apiMultipleJsonHelper<StaffInfo>(reply.value());
            if (!staff)
                return;
            // Cleared only once a reply has been read, so a failed request leaves the known cabins
            // as they were.
            m_cabins.clear();
            for (const StaffInfo &member : std::get<0>(staff.value())) {
                if (member.accessLevel.status == cabinKind)
                    m_cabins.append(member);
            }
            emit cabinsChanged();
            if (!m_cabins.isEmpty())
                filterHelper(m_cabins.first().id);
        });
}

void OldTokenedController::filterHelper(const QString &cabinId)
{
    // An id that is not among the fetched cabins changes nothing: title, choice and rows stay.
    const auto cabin = std::find_if(m_cabins.begin(), m_cabins.end(),
                                    [&cabinId](const StaffInfo &staff) { return staff.id == cabinId; });
    if (cabin == m_cabins.end())
        return;
    tab1()->setTitle(text("Tokened Patients @ ") + cabin->staffName);
    // Set before the reload below, because pageDocument() reads it when it builds the request.
    m_chosenCabin = cabinId;
    emit cabinsChanged();
    tab1()->reload();
}

QJsonObject OldTokenedController::pageDocument(const ListTab &tab, int page, int limit) const
{
    QJsonObject document = ListPageController::pageDocument(tab, page, limit);
    if (m_chosenCabin.isEmpty())
        return document;
    // The cabin leads the filters.
    QJsonArray where = document.value(text("useWhere")).toObject().value(text("$and")).toArray();
    where.prepend(QJsonObject{{text("tokenCabin"), m_chosenCabin}});
    // Replaces the whole useWhere object: conditions [a, b] become [cabin, a, b]. If the base has
    // no "$and", the array starts empty and the cabin stands alone.
    document.insert(text("useWhere"), QJsonObject{{text("$and"), where}});
    return document;
}

QStringList OldTokenedController::searchFields(int) const { return PatientSearch::fields(); }

QJsonArray OldTokenedController::ownFilters(int) const
{
    return {QJsonObject{{text("patientType"), text("OLD")}}, QJsonObject{{text("patientLevel"), text("TOKEN")}}};
}
