/*
 * Keeps the paging, search and tab state of a list page and turns it into request documents for
 * the server. A screen calls setupTab first, because hasTab refuses a tab without rows. Then
 * onReady loads the first page of tab 0, loadMore asks for the next one, and the search and reset
 * calls start again through PageLoader. Each fetch builds its query in pageDocument from the
 * ListTab and the overridable hooks, and changeTab tells the views about new state.
 */
#include "common_tabs_handler.h"

#include "page_loader.h"

#include <QtGlobal>

namespace {

// With one field the condition stands bare; with several they are joined by "$or", ignoring case.
// Text "an" over name and phone gives {"$or": [{"name": ...}, {"phone": ...}]}. The caller must
// pass at least one field, or "$or" gets an empty list.
QJsonObject searchFilter(const QString &text, const QStringList &fields)
{
    QJsonArray alternatives;
    for (const QString &field : fields)
        alternatives.append(QJsonObject{
            {field, QJsonObject{{QStringLiteral("$regex"), text}, {QStringLiteral("$options"), QStringLiteral("i")}}}});
    if (alternatives.size() == 1)
        return alternatives.first().toObject();
    return QJsonObject{{QStringLiteral("$or"), alternatives}};
}

} // namespace

// The bound keeps hasTab's index inside the two-element m_tabs: 0 becomes 1 and 5 becomes 2.
ListPageController::ListPageController(int totalTabs, QObject *parent)
    : BaseController(parent), m_totalTabs(qBound(1, totalTabs, 2))
{
}

void ListPageController::setFormEditReference(const QString &reference)
{
    if (reference == m_formEditReference)
        return;
    m_formEditReference = reference;
    emit formEditReferenceChanged();
}

void ListPageController::setSpreadsheetName(const QString &name)
{
    if (name == m_spreadsheetName)
        return;
    m_spreadsheetName = name;
    emit spreadsheetNameChanged();
}

bool ListPageController::hasTab(int tab) const
{
    // The range is tested before the array is indexed; null rows mean that setupTab has not run
    // for this tab.
    if (tab >= 0 && tab < m_totalTabs && m_tabs[tab].rows)
        return true;
    qWarning("%s: there is no tab %d", metaObject()->className(), tab + 1);
    return false;
}

const ListTab &ListPageController::tab(int tab) const
{
    Q_ASSERT(tab == 0 || tab == 1);
    return m_tabs[tab];
}

// The change is complete before the signal goes out, so views read the new state, and several
// fields set in one call cost one signal. Replacing the rows pointer needs tab1DataChanged or
// tab2DataChanged as well, which this does not emit.
void ListPageController::changeTab(int tab, const std::function<void(ListTab &)> &change)
{
    Q_ASSERT(tab == 0 || tab == 1);
    change(m_tabs[tab]);
    emitTabChanged(tab);
}

void ListPageController::emitTabChanged(int tab)
{
    if (tab == 0)
        emit tab1Changed();
    else
        emit tab2Changed();
}

// Paging state and search text are left alone, so a first setup starts from ListTab's defaults:
// page 1, more data, not loading.
void ListPageController::setupTab(int tab, const QString &title, const QJsonObject &baseQuery, int pageSize,
                                  RecordListModel *rows, PageReader reader)
{
    Q_ASSERT(tab >= 0 && tab < m_totalTabs);
    ListTab &state = m_tabs[tab];
    delete state.rows;
    state.title = title;
    state.query = baseQuery;
    state.pageSize = pageSize;
    state.rows = rows;
    state.reader = std::move(reader);
    emitTabChanged(tab);
    if (tab == 0)
        emit tab1DataChanged();
    else
        emit tab2DataChanged();
}

// Does not look at the loading flag; loadMore tests it first. The parameter hides the method of
// the same name, hence this->tab(tab).
void ListPageController::fetchDataTab(int tab, const QString &reason)
{
    Q_UNUSED(reason)
    if (!hasTab(tab) || !this->tab(tab).moreData)
        return;
    PageLoader::fetchBodyData(*this, tab, pageDocument(tab), pageEndpoint(tab));
}

bool ListPageController::resetThenFetchNewData(int tab, const QString &reason)
{
    return hasTab(tab) && PageLoader::resetThenFetchNewData(*this, tab, reason);
}

void ListPageController::loadMore(int tab)
{
    if (hasTab(tab) && !this->tab(tab).loading)
        fetchDataTab(tab, QStringLiteral("scroll"));
}

void ListPageController::editSearch(int tab, const QString &text)
{
    if (!hasTab(tab))
        return;
    // The text is stored on every edit but sent only on submit or with the next page request;
    // clearing the box reloads without a filter.
    changeTab(tab, [&text](ListTab &state) { state.searchText = text; });
    if (text.isEmpty())
        resetThenFetchNewData(tab, QStringLiteral("search"));
}

void ListPageController::submitSearch(int tab)
{
    resetThenFetchNewData(tab, QStringLiteral("search"));
}

void ListPageController::selectTab(int tab, bool reset)
{
    if (!hasTab(tab))
        return;
    if (tab != m_selectedTab) {
        m_selectedTab = tab;
        emit selectedTabChanged();
    }
    // Applies also when the tab was already selected, so choosing it again can refresh it.
    if (reset)
        resetThenFetchNewData(tab, QStringLiteral("topTabBar"));
}

void ListPageController::onReady()
{
    fetchDataTab(0, QStringLiteral("init"));
}

QJsonObject ListPageController::pageDocument(int tab) const
{
    const ListTab &state = this->tab(tab);
    QJsonArray where;
    if (!state.searchText.isEmpty() && !searchFields(tab).isEmpty())
        where.append(searchFilter(state.searchText, searchFields(tab)));
    for (const QJsonValue &filter : ownFilters(tab))
        where.append(filter);
    where.append(QJsonObject{{QStringLiteral("status"), 1}});

    QJsonObject document;
    // state.query may already be the last document sent, so only these keys are carried over; the
    // filter, limit and page number are built afresh. With page size 20 and usePage 3 the result
    // asks for useLimit 20, usePage 3.
    for (const QString &key : {QStringLiteral("useModel"), QStringLiteral("useSort"), QStringLiteral("useMessage")}) {
        if (state.query.contains(key))
            document.insert(key, state.query.value(key));
    }
    document.insert(QStringLiteral("useWhere"), QJsonObject{{QStringLiteral("$and"), where}});
    document.insert(QStringLiteral("useLimit"), state.pageSize);
    document.insert(QStringLiteral("usePage"), state.usePage);
    return document;
}

QStringList ListPageController::searchFields(int) const
{
    return {};
}

QJsonArray ListPageController::ownFilters(int) const
{
    return {};
}

QString ListPageController::pageEndpoint(int) const
{
    return QStringLiteral("common/getAll");
}

QStringList ListPageController::excelCaptions() const
{
    return {};
}

QStringList ListPageController::excelValues(int) const
{
    return {};
}

// Covers only the rows loaded so far, not further pages on the server. Tab 0 must have been set
// up, since its rows are read directly.
Xlsx::Rows ListPageController::prepareExcel() const
{
    QList<QStringList> values;
    for (int row = 0; row < m_tabs[0].rows->count(); ++row)
        values.append(excelValues(row));
    return Xlsx::usualTable(m_tabs[0].title, excelCaptions(), values);
}

void ListPageController::exportSpreadsheet()
{
    saveXlsx(prepareExcel(), m_spreadsheetName);
}
