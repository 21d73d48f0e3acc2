#pragma once

#include "api_service.h"
#include "api_utils.h"
#include "dataModels/record_list_model.h"
#include "dynamicFiles/base_controller.h"
#include "result.h"
#include "xlsx_export.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QLatin1StringView>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <array>
#include <functional>

// The records of one page, read and waiting to be appended to a tab's rows.
using PendingRows = std::function<void(RecordListModel &rows)>;
// Reads the records of a page reply strictly from the reply's bytes.
using PageReader = std::function<Result<PendingRows>(const ApiReply &reply)>;

template <Record R>
PageReader pageReaderOf(QLatin1StringView recordName)
{
    return [recordName](const ApiReply &reply) -> Result<PendingRows> {
        Result<QList<R>> records = ApiUtils::apiJsonHelper<R>(reply, recordName);
        if (!records)
            return Result<PendingRows>::fail(records.error());
        return Result<PendingRows>::ok(
            [list = std::move(records).value()](RecordListModel &rows) { rows.appendRecords(list); });
    };
}

// One tab of a list page: its query, its paging state and the rows loaded so far.
struct ListTab
{
    QString title;
    QJsonObject query;       // the base document, then the last page document sent
    int pageSize = 0;
    int usePage = 1;         // the page to ask for next
    bool moreData = true;    // the server has more pages
    bool loading = false;    // a page request is running
    QString searchText;
    RecordListModel *rows = nullptr;
    PageReader reader;
};

// The controller of a list page with one or two tabs of server records: paging, search, tab choice
// and the reset after a change. A screen derives from it and gives, in onInit, each tab's title,
// base query, page size and record type (setupTab); it overrides the hooks below where its page
// documents differ. Tabs are numbered 0 (tab 1) and 1 (tab 2) in every operation.
class ListPageController : public BaseController
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Controllers are looked up through MainBinding.find")

    Q_PROPERTY(int totalTabs READ totalTabs CONSTANT)
    Q_PROPERTY(int selectedTab READ selectedTab NOTIFY selectedTabChanged)
    Q_PROPERTY(QString formEditReference READ formEditReference WRITE setFormEditReference NOTIFY
                   formEditReferenceChanged)

    Q_PROPERTY(QString tab1Title READ tab1Title NOTIFY tab1Changed)
    Q_PROPERTY(QJsonObject fetchTab1 READ fetchTab1 NOTIFY tab1Changed)
    Q_PROPERTY(int tab1UsePage READ tab1UsePage NOTIFY tab1Changed)
    Q_PROPERTY(bool tab1MoreData READ tab1MoreData NOTIFY tab1Changed)
    Q_PROPERTY(bool isLoadingTab1 READ isLoadingTab1 NOTIFY tab1Changed)
    Q_PROPERTY(QString tab1SearchText READ tab1SearchText NOTIFY tab1Changed)
    Q_PROPERTY(RecordListModel *tab1Data READ tab1Data NOTIFY tab1DataChanged)

    Q_PROPERTY(QString tab2Title READ tab2Title NOTIFY tab2Changed)
    Q_PROPERTY(QJsonObject fetchTab2 READ fetchTab2 NOTIFY tab2Changed)
    Q_PROPERTY(int tab2UsePage READ tab2UsePage NOTIFY tab2Changed)
    Q_PROPERTY(bool tab2MoreData READ tab2MoreData NOTIFY tab2Changed)
    Q_PROPERTY(bool isLoadingTab2 READ isLoadingTab2 NOTIFY tab2Changed)
    Q_PROPERTY(QString tab2SearchText READ tab2SearchText NOTIFY tab2Changed)
    Q_PROPERTY(RecordListModel *tab2Data READ tab2Data NOTIFY tab2DataChanged)

    Q_PROPERTY(QString spreadsheetName READ spreadsheetName NOTIFY spreadsheetNameChanged)

public:
    explicit ListPageController(int totalTabs, QObject *parent = nullptr);

    int totalTabs() const { return m_totalTabs; }
    int selectedTab() const { return m_selectedTab; }
    QString formEditReference() const { return m_formEditReference; }
    void setFormEditReference(const QString &reference);
    QString spreadsheetName() const { return m_spreadsheetName; }

    QString tab1Title() const { return m_tabs[0].title; }
    QJsonObject fetchTab1() const { return m_tabs[0].query; }
    int tab1UsePage() const { return m_tabs[0].usePage; }
    bool tab1MoreData() const { return m_tabs[0].moreData; }
    bool isLoadingTab1() const { return m_tabs[0].loading; }
    QString tab1SearchText() const { return m_tabs[0].searchText; }
    RecordListModel *tab1Data() const { return m_tabs[0].rows; }

    QString tab2Title() const { return m_tabs[1].title; }
    QJsonObject fetchTab2() const { return m_tabs[1].query; }
    int tab2UsePage() const { return m_tabs[1].usePage; }
    bool tab2MoreData() const { return m_tabs[1].moreData; }
    bool isLoadingTab2() const { return m_tabs[1].loading; }
    QString tab2SearchText() const { return m_tabs[1].searchText; }
    RecordListModel *tab2Data() const { return m_tabs[1].rows; }

    // False, with a warning, for a tab the page does not have or has not set up.
    bool hasTab(int tab) const;
    const ListTab &tab(int tab) const;
    // Changes a tab's state and tells the views.
    void changeTab(int tab, const std::function<void(ListTab &)> &change);

    // Loads the next page of a tab when the server has more; the reason ("init", "scroll", "search",
    // "server", "topTabBar", "filter") is passed through for screens that act on it.
    Q_INVOKABLE void fetchDataTab1(const QString &reason) { fetchDataTab(0, reason); }
    Q_INVOKABLE void fetchDataTab2(const QString &reason) { fetchDataTab(1, reason); }
    virtual void fetchDataTab(int tab, const QString &reason);

    // Empties the tab and loads its first page again; refused (false) while the tab is loading.
    Q_INVOKABLE bool resetThenFetchNewData(int tab, const QString &reason);

    // The list area near its end: the next page, unless one is loading already.
    Q_INVOKABLE void loadMore(int tab);
    // Every edit of a tab's search box; an emptied box reloads the whole list at once.
    Q_INVOKABLE void editSearch(int tab, const QString &text);
    // The search box submitted: the list reloads with the text as its filter.
    Q_INVOKABLE void submitSearch(int tab);
    // Opens a tab; with `reset`, reloads it from its first page.
    Q_INVOKABLE void selectTab(int tab, bool reset);

    // Writes tab 1's loaded rows as a workbook named after spreadsheetName into the downloads folder.
    Q_INVOKABLE void exportSpreadsheet();
    // Tab 1's rows as the usual export table, built from excelCaptions and excelValues.
    Xlsx::Rows prepareExcel() const;

    void onReady() override;

signals:
    void selectedTabChanged();
    void formEditReferenceChanged();
    void tab1Changed();
    void tab2Changed();
    void tab1DataChanged();
    void tab2DataChanged();
    void spreadsheetNameChanged();

protected:
    // Gives a tab its caption, base query, page size and the record type of its rows.
    template <Record R>
    void setupTab(int tab, const QString &title, const QJsonObject &baseQuery, int pageSize,
                  QLatin1StringView recordName)
    {
        setupTab(tab, title, baseQuery, pageSize, RecordListModel::of<R>(this), pageReaderOf<R>(recordName));
    }
    void setSpreadsheetName(const QString &name);

    // The page document of a tab: useModel, useSort and useMessage of the base query, useWhere
    // {"$and": [search filter when searching, own filters..., {"status": 1}]}, useLimit and usePage.
    virtual QJsonObject pageDocument(int tab) const;
    // The fields a tab's search text is looked for in (none: the tab has no search).
    virtual QStringList searchFields(int tab) const;
    // Filters of the screen, between the search filter and the active-record filter.
    virtual QJsonArray ownFilters(int tab) const;
    // Where a tab's pages come from.
    virtual QString pageEndpoint(int tab) const;

    // The export columns of tab 1 after "#", and one loaded record's values for them.
    virtual QStringList excelCaptions() const;
    virtual QStringList excelValues(int row) const;

private:
    void setupTab(int tab, const QString &title, const QJsonObject &baseQuery, int pageSize,
                  RecordListModel *rows, PageReader reader);
    void emitTabChanged(int tab);

    const int m_totalTabs;
    int m_selectedTab = 0;
    QString m_formEditReference = QStringLiteral("0");
    QString m_spreadsheetName;
    std::array<ListTab, 2> m_tabs;
};
