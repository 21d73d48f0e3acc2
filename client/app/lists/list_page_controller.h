#pragma once

#include "lists/list_tab.h"
#include "lists/xlsx_export.h"
#include "navigation/base_controller.h"

#include <QCborArray>
#include <QCborMap>
#include <QLatin1StringView>
#include <QList>
#include <QQmlListProperty>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

// The controller of a list page with any number of tabs of server records (ListTab): paging,
// search, tab choice and the reloads after a change. A screen derives from it and adds, in onInit,
// each tab with its title, base query, page size and record type (addTab); it overrides the hooks
// below where its page documents differ. Tabs are numbered from 0; the first is `tab1`.
class ListPageController : public BaseController, public ListTabSource
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("A screen's controller is made by its route")

    Q_PROPERTY(QQmlListProperty<ListTab> tabs READ tabsProperty NOTIFY tabsChanged)
    Q_PROPERTY(ListTab *tab1 READ tab1 NOTIFY tabsChanged)
    Q_PROPERTY(int totalTabs READ totalTabs NOTIFY tabsChanged)
    Q_PROPERTY(int selectedTab READ selectedTab NOTIFY selectedTabChanged)
    Q_PROPERTY(
        QString formEditReference READ formEditReference WRITE setFormEditReference NOTIFY formEditReferenceChanged)
    Q_PROPERTY(QString spreadsheetName READ spreadsheetName NOTIFY spreadsheetNameChanged)
    // The page's own busy mark while its export is written; forms are not held up by it.
    Q_PROPERTY(bool exporting READ exporting NOTIFY exportingChanged)

public:
    explicit ListPageController(QObject *parent = nullptr);

    QList<ListTab *> tabs() const { return m_tabs; }
    // The tabs for the views, as a list they can check.
    QQmlListProperty<ListTab> tabsProperty();
    int totalTabs() const { return int(m_tabs.size()); }
    // The first tab: tab1Title, tab1UsePage, isLoadingTab1, tab1MoreData, tab1SearchText and its
    // page document are `tab1.title`, `tab1.usePage`, `tab1.isLoading`, `tab1.moreData`,
    // `tab1.searchText` and `tab1.pageDocument`; the second tab is `tab(1)`, and so on.
    ListTab *tab1() const { return m_tabs.value(0); }
    // The tab numbered `index`; nullptr (with a warning) for a tab the page does not have.
    Q_INVOKABLE ListTab *tab(int index) const;
    int selectedTab() const { return m_selectedTab; }
    QString formEditReference() const { return m_formEditReference; }
    void setFormEditReference(const QString &reference);
    QString spreadsheetName() const { return m_spreadsheetName; }
    bool exporting() const { return m_exporting; }

    // The list area near its end: the next page, unless one is loading already.
    Q_INVOKABLE void loadMore(int tab);
    // Empties the tab and loads its first page; refused (false) while the tab is loading, so a
    // second tap on a loading tab sends nothing.
    Q_INVOKABLE bool resetThenFetchNewData(int tab, const QString &reason);
    // Every edit of a tab's search box; an emptied box reloads the whole list at once.
    Q_INVOKABLE void editSearch(int tab, const QString &text);
    // The search box submitted: the list reloads with the text as its filter, superseding a page
    // that is still loading.
    Q_INVOKABLE void submitSearch(int tab);
    // Opens a tab; with `reset`, reloads it from its first page (a tap).
    Q_INVOKABLE virtual void selectTab(int tab, bool reset);
    // The screen was chosen again while shown: the open tab reloads from its first page.
    void refresh(const QString &reason) override;
    // "Retry" on a tab that could not be loaded: by default as a tap on the tab.
    Q_INVOKABLE virtual void retry(int tab) { selectTab(tab, true); }

    // Writes tab 1's loaded rows as a workbook named after spreadsheetName into the downloads folder.
    Q_INVOKABLE void exportSpreadsheet();
    // Tab 1's rows as the usual export table, built from excelCaptions and excelValues.
    virtual Xlsx::Rows prepareExcel() const;

    // Tab 1's first page.
    void onReady() override;

    // The page document of a tab: useModel, useSort and useMessage of the base query, useWhere
    // {"$and": [leading filters..., search filter when searching, own filters..., active filter]},
    // useLimit and usePage.
    QCborMap pageDocument(const ListTab &tab, int page, int limit) const override;
    QString pageEndpoint(const ListTab &tab) const override;

signals:
    void tabsChanged();
    void selectedTabChanged();
    void formEditReferenceChanged();
    void spreadsheetNameChanged();
    void exportingChanged();

protected:
    // Adds the next tab with its caption, base query, page size and the record type of its rows.
    template <Record R>
    ListTab *addTab(const QString &title, const QCborMap &baseQuery, int pageSize, QLatin1StringView recordName)
    {
        return addTab(title, baseQuery, pageSize, RecordListModel::of<R>(), pageReaderOf<R>(recordName));
    }
    void setSpreadsheetName(const QString &name);
    // The spreadsheet named after tab 1's title: "@" dropped, spaces as "_" ("A @ B" gives A__B).
    void nameSpreadsheetAfterTitle();

    // The fields a tab's search text is looked for in (none: the tab has no search).
    virtual QStringList searchFields(int tab) const;
    // Filters of the screen before the search filter (a chosen cabin, prescriber...).
    virtual QCborArray leadingFilters(int tab) const;
    // Filters of the screen, between the search filter and the active-record filter.
    virtual QCborArray ownFilters(int tab) const;
    // The last filter of a tab's pages, keeping out deleted records: {"status": 1}.
    virtual QCborMap activeFilter(int tab) const;
    // Where a tab's pages come from.
    virtual QString pageEndpoint(int tab) const;

    // The export columns of tab 1 after "#", and one loaded record's values for them.
    virtual QStringList excelCaptions() const;
    virtual QStringList excelValues(int row) const;

    // The same with rows of any kind and the reader that puts each reply into them.
    ListTab *addTab(const QString &title, const QCborMap &baseQuery, int pageSize, RecordListModel *rows,
                    PageReader reader);

private:
    void setExporting(bool exporting);

    QList<ListTab *> m_tabs;
    int m_selectedTab = 0;
    QString m_formEditReference = QStringLiteral("0");
    QString m_spreadsheetName;
    bool m_exporting = false;
};
