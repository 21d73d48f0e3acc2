#include "lists/list_page_controller.h"

#include "notices/notice_center.h"

namespace {

QCborMap searchFilter(const QString &text, const QStringList &fields)
{
    QCborArray alternatives;
    for (const QString &field : fields)
        alternatives.append(QCborMap{
            {field, QCborMap{{QStringLiteral("$regex"), text}, {QStringLiteral("$options"), QStringLiteral("i")}}}});
    if (alternatives.size() == 1)
        return alternatives.first().toMap();
    return QCborMap{{QStringLiteral("$or"), alternatives}};
}

} // namespace

ListPageController::ListPageController(QObject *parent) : BaseController(parent) {}

QQmlListProperty<ListTab> ListPageController::tabsProperty() { return QQmlListProperty<ListTab>(this, &m_tabs); }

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

void ListPageController::nameSpreadsheetAfterTitle()
{
    setSpreadsheetName(tab1()->title().remove(u'@').replace(u' ', u'_'));
}

ListTab *ListPageController::tab(int index) const
{
    if (index >= 0 && index < m_tabs.size())
        return m_tabs[index];
    qWarning("%s: there is no tab %d", metaObject()->className(), index + 1);
    return nullptr;
}

ListTab *ListPageController::addTab(const QString &title, const QCborMap &baseQuery, int pageSize,
                                    RecordListModel *rows, PageReader reader)
{
    auto *tab = new ListTab(int(m_tabs.size()), *this, this);
    tab->setTitle(title);
    tab->setBaseQuery(baseQuery);
    tab->setPageSize(pageSize);
    rows->setParent(tab);
    tab->setRows(rows, std::move(reader));
    connect(tab, &ListTab::unreadable, this,
            [](const QString &error) { NoticeCenter::instance().myMaterialBanner(error, QStringLiteral("error")); });
    m_tabs.append(tab);
    emit tabsChanged();
    return tab;
}

bool ListPageController::resetThenFetchNewData(int index, const QString &)
{
    ListTab *tab = this->tab(index);
    return tab && tab->resetThenFetch();
}

void ListPageController::loadMore(int index)
{
    if (ListTab *tab = this->tab(index))
        tab->loadMore();
}

void ListPageController::editSearch(int index, const QString &text)
{
    ListTab *tab = this->tab(index);
    if (!tab)
        return;
    tab->setSearchText(text);
    if (text.isEmpty())
        tab->reload();
}

void ListPageController::submitSearch(int index)
{
    if (ListTab *tab = this->tab(index))
        tab->reload();
}

void ListPageController::selectTab(int index, bool reset)
{
    ListTab *tab = this->tab(index);
    if (!tab)
        return;
    if (index != m_selectedTab) {
        m_selectedTab = index;
        emit selectedTabChanged();
    }
    if (reset)
        tab->resetThenFetch();
}

void ListPageController::refresh(const QString &reason) { resetThenFetchNewData(m_selectedTab, reason); }

void ListPageController::onReady()
{
    if (ListTab *first = tab1())
        first->loadMore();
}

QCborMap ListPageController::pageDocument(const ListTab &tab, int page, int limit) const
{
    QCborArray where = leadingFilters(tab.index());
    const QStringList fields = searchFields(tab.index());
    if (!tab.searchText().isEmpty() && !fields.isEmpty())
        where.append(searchFilter(tab.searchText(), fields));
    for (const QCborValue &filter : ownFilters(tab.index()))
        where.append(filter);
    where.append(activeFilter(tab.index()));

    QCborMap document;
    for (const QString &key : {QStringLiteral("useModel"), QStringLiteral("useSort"), QStringLiteral("useMessage")}) {
        if (tab.baseQuery().contains(key))
            document.insert(key, tab.baseQuery().value(key));
    }
    document.insert(QStringLiteral("useWhere"), QCborMap{{QStringLiteral("$and"), where}});
    document.insert(QStringLiteral("useLimit"), limit);
    document.insert(QStringLiteral("usePage"), page);
    return document;
}

QString ListPageController::pageEndpoint(const ListTab &tab) const { return pageEndpoint(tab.index()); }

QStringList ListPageController::searchFields(int) const { return {}; }

QCborArray ListPageController::leadingFilters(int) const { return {}; }

QCborArray ListPageController::ownFilters(int) const { return {}; }

QCborMap ListPageController::activeFilter(int) const { return {{QStringLiteral("status"), 1}}; }

QString ListPageController::pageEndpoint(int) const { return QStringLiteral("common/getAll"); }

QStringList ListPageController::excelCaptions() const { return {}; }

QStringList ListPageController::excelValues(int) const { return {}; }

Xlsx::Rows ListPageController::prepareExcel() const
{
    QList<QStringList> values;
    for (int row = 0; row < tab1()->rowCount(); ++row)
        values.append(excelValues(row));
    return Xlsx::usualTable(tab1()->title(), excelCaptions(), values);
}

void ListPageController::exportSpreadsheet()
{
    saveXlsx(prepareExcel(), m_spreadsheetName, this, [this](bool busy) { setExporting(busy); });
}

void ListPageController::setExporting(bool exporting)
{
    if (exporting == m_exporting)
        return;
    m_exporting = exporting;
    emit exportingChanged();
}
