/*
 * Shows the prescribers by cabin, sorts them on the client and exports them grouped by cabin.
 * Loading runs in a chain: fetchDropData brings the cabins, filterHelper picks one or all and
 * reloads the tab, and the page reader set in onInit sorts what arrives. First display, tab reset
 * and refresh start at the head of that chain, while a new sort order enters at filterHelper and
 * keeps the cabin.
 */
#include "screens/prescriber/prescriber_controller.h"

#include "patients/cabin_accounts.h"
#include "session/session.h"

#include <algorithm>

namespace {

QString text(const char *latin) { return QString::fromLatin1(latin); }

const QString title = QStringLiteral("Prescriber Info");

} // namespace

PrescriberController::PrescriberController(QObject *parent)
    : FormListController(QStringLiteral("profilePicture"), parent)
{
    // A stored form may have changed a prescriber, so the catalogues are refreshed after it.
    connect(this, &FormListController::formStored, this, [this] { refreshCatalogues(); });
}

void PrescriberController::onInit()
{
    // Every page is sorted into the rows already loaded.
    PageReader sorted = [this](const ApiReply &reply) -> Result<PendingRows> {
        Result<QList<Prescriber>> page = ApiUtils::apiJsonHelper<Prescriber>(reply, QLatin1StringView("Prescriber"));
        if (!page)
            return page.failAs<PendingRows>();
        // The parsed page is kept by value until the rows are applied. A further page is joined to
        // the loaded rows and everything is sorted again, because the server sorts by
        // prescriberName while the screen may sort by cabin: loaded A and C with a new B become A,
        // B, C.
        return Result<PendingRows>::ok([this, page = page.value()](RecordListModel &rows, bool replace) {
            QList<Prescriber> all = replace ? page : rows.records<Prescriber>() + page;
            sortRows(all);
            rows.replaceRecords(all);
        });
    };
    addTab(title,
           QCborMap{{text("useModel"), text("Prescriber")},
                    {text("useWhere"), QCborMap{{text("status"), 1}}},
                    {text("useSort"), text("prescriberName")},
                    {text("useLimit"), 1000},
                    {text("useMessage"), title}},
           1000, RecordListModel::of<Prescriber>(), sorted);
}

void PrescriberController::onReady() { fetchDropData(); }

QVariantList PrescriberController::cabins() const { return CabinAccounts::choices(m_cabins); }

QVariantList PrescriberController::cabinFilterChoices() const
{
    return QVariantList{QVariantMap{{text("id"), QString()}, {text("name"), text("All")}}} + cabins();
}

void PrescriberController::fetchDropData()
{
    CabinAccounts::fetch().then(this, [this](const Result<QList<StaffInfo>> &cabins) {
        if (!cabins)
            return tab1()->noteFailure(cabins.error());
        // The cabins must be stored before filterHelper runs, since it looks the chosen one up in
        // m_cabins. The empty id then selects all of them and loads the rows.
        m_cabins = cabins.value();
        emit cabinsChanged();
        filterHelper({});
    });
}

void PrescriberController::filterHelper(const QString &cabinId)
{
    const auto cabin = std::find_if(m_cabins.begin(), m_cabins.end(),
                                    [&cabinId](const StaffInfo &staff) { return staff.id == cabinId; });
    // The iterator may be read only when found is true. An id that is no longer in the list falls
    // back to all cabins, with the title "Prescriber Info @ All".
    const bool found = !cabinId.isEmpty() && cabin != m_cabins.end();
    tab1()->setTitle(title + text(" @ ") + (found ? cabin->staffName : text("All")));
    const QString chosen = found ? cabinId : QString();
    // Only the signal depends on the choice; the reload below runs in either case, and
    // setSortOrder and fetchDropData rely on that.
    if (m_cabinFilter.choose(chosen))
        emit cabinFilterChanged();
    // Has to follow setTitle, as the name is taken from the title.
    nameSpreadsheetAfterTitle();
    tab1()->reload();
}

void PrescriberController::setSortOrder(const QString &order)
{
    if (order != m_sortOrder) {
        m_sortOrder = order;
        emit sortOrderChanged();
    }
    // Rows are sorted as their page arrives, so a new order shows only after a reload. Passing the
    // chosen id again keeps the cabin filter.
    filterHelper(m_cabinFilter.chosen());
}

void PrescriberController::selectTab(int tab, bool reset)
{
    // The base class is told not to reset, because fetchDropData does it here: it renews the
    // cabins, clears the filter and reloads the rows.
    FormListController::selectTab(tab, false);
    if (reset)
        fetchDropData();
}

void PrescriberController::refresh(const QString &) { fetchDropData(); }

void PrescriberController::sortRows(QList<Prescriber> &rows) const
{
    // Any order other than "Doctor" sorts by cabin.
    const bool byName = m_sortOrder == u"Doctor";
    const auto key = [byName](const Prescriber &row) {
        // Lower case makes the comparison ignore capitals; otherwise "Beta" would come before
        // "alpha".
        return (byName ? row.prescriberName : row.cabinNumber.staffName).toLower();
    };
    std::stable_sort(rows.begin(), rows.end(),
                     [&key](const Prescriber &a, const Prescriber &b) { return key(a) < key(b); });
}

Xlsx::Rows PrescriberController::prepareExcel() const
{
    const QList<Prescriber> &rows = tab1()->rows()->records<Prescriber>();
    Xlsx::Rows table{{tab1()->title(), QString()}, {text("Cabin"), text("Prescriber")}};
    // Cabins are gathered by name in order of first appearance, then the rows are walked once for
    // each. This groups them even when the list is sorted by prescriber and a cabin's rows lie
    // apart: C2/P1, C1/P2, C2/P3 exports C2, P1, P3, C1, P2. Cabins with equal names share one
    // group.
    QStringList cabins;
    for (const Prescriber &row : rows) {
        if (!cabins.contains(row.cabinNumber.staffName))
            cabins.append(row.cabinNumber.staffName);
    }
    for (const QString &cabin : cabins) {
        table.append({cabin, QString()});
        for (const Prescriber &row : rows) {
            if (row.cabinNumber.staffName == cabin)
                table.append({QString(), row.prescriberName});
        }
    }
    table.append({QString(), QString()});
    return table;
}

FormModel *PrescriberController::buildForm(int, const QVariantMap &record)
{
    const bool editing = !record.isEmpty();
    if (editing)
        markCataloguesStale();
    QStringList cabinIds;
    QStringList cabinNames;
    // Ids and names are filled together, so each label has the same index as its id: the form
    // shows the name and holds the id.
    for (const StaffInfo &cabin : m_cabins) {
        cabinIds << cabin.id;
        cabinNames << cabin.staffName;
    }
    // The camp's record may be absent. An existing prescriber's name is then read-only, as it is
    // when the camp forbids the edit; a new prescriber's name can always be typed.
    const std::optional<BusinessInfo> &camp = Session::instance().businessInfoRecord();
    return new FormModel({{.name = text("cabinNumber"),
                           .label = text("Cabin"),
                           .kind = FormField::Choice,
                           .choices = cabinIds,
                           .value = record.value(text("cabinNumber")).toMap().value(text("id")).toString(),
                           .parts = 2,
                           .choiceLabels = cabinNames},
                          {.name = text("prescriberName"),
                           .label = text("Prescriber Name"),
                           .hint = text("-"),
                           .capitalizeWords = true,
                           .value = record.value(text("prescriberName")).toString(),
                           .validators = {FormValidators::required()},
                           .parts = 2,
                           .readOnly = editing && !(camp && camp->prescriberNameEditable)}});
}

QStringList PrescriberController::searchFields(int) const { return {text("prescriberName")}; }

QCborArray PrescriberController::leadingFilters(int) const { return m_cabinFilter.filters(); }
