#pragma once

#include "lists/row_presses.h"
#include "network/api_utils.h"
#include "network/basic_api_provider.h"
#include "records/record_list_model.h"
#include "records/result.h"

#include <QCborMap>
#include <QLatin1StringView>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <functional>

// The records of one reply, read and waiting to be put into a tab's rows: appended below them, or
// replacing them (a refresh in place).
using PendingRows = std::function<void(RecordListModel &rows, bool replace)>;
// Reads the records of a reply strictly from the reply's bytes.
using PageReader = std::function<Result<PendingRows>(const ApiReply &reply)>;

template <Record R>
PageReader pageReaderOf(QLatin1StringView recordName)
{
    return [recordName](const ApiReply &reply) -> Result<PendingRows> {
        Result<QList<R>> records = ApiUtils::apiJsonHelper<R>(reply, recordName);
        if (!records)
            return Result<PendingRows>::fail(records.error());
        return Result<PendingRows>::ok([list = std::move(records).value()](RecordListModel &rows, bool replace) {
            if (replace)
                rows.replaceRecords(list);
            else
                rows.appendRecords(list);
        });
    };
}

class ListTab;

// Where a tab's requests come from: the owner of the tab writes the document of a page.
class ListTabSource
{
public:
    virtual ~ListTabSource() = default;
    // The document asking for `limit` records from page `page` (a tab without paging ignores both).
    virtual QCborMap pageDocument(const ListTab &tab, int page, int limit) const = 0;
    virtual QString pageEndpoint(const ListTab &tab) const = 0;
    // Whether the tab asks for pages at all just now; when not, it shows no rows (a list that
    // waits for a search).
    virtual bool sendsPage(const ListTab &tab) const
    {
        Q_UNUSED(tab)
        return true;
    }
};

// One tab of a list: its title, the page document last sent, its paging state, its search text and
// the rows loaded so far. The first tab of a page is its "tab 1": `tab1.title`, `tab1.usePage`,
// `tab1.isLoading` and so on.
//
// Every request carries a generation number; a reply whose generation is no longer the tab's is
// dropped. Loading more, and a reload by tapping the tab, wait for a running request (a second tap
// sends nothing). A reload that must not be lost (a submitted search, the reload after a save, a new
// filter) supersedes the running request. A refresh replaces the rows in place, so the view keeps its
// scroll position, and tells the view before and after, so its current row stays on the same record.
//
// A loaded tab follows the camp's change stream: when a collection it shows changes, it refreshes at
// once while shown, or as soon as it is shown again. A refresh of the same document as the last one
// sends that reply's tag, and an unchanged page ("not modified") leaves the rows as they are.
class ListTab : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("A tab belongs to its list")

    Q_PROPERTY(int index READ index CONSTANT)
    Q_PROPERTY(QString title READ title NOTIFY titleChanged)
    Q_PROPERTY(QCborMap pageDocument READ pageDocument NOTIFY stateChanged)
    Q_PROPERTY(int usePage READ usePage NOTIFY stateChanged)
    Q_PROPERTY(bool moreData READ moreData NOTIFY stateChanged)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY stateChanged)
    Q_PROPERTY(bool unanswered READ unanswered NOTIFY stateChanged)
    Q_PROPERTY(QString searchText READ searchText NOTIFY searchTextChanged)
    Q_PROPERTY(RecordListModel *rows READ rows NOTIFY rowsChanged)
    Q_PROPERTY(int rowCount READ rowCount NOTIFY rowCountChanged)
    Q_PROPERTY(bool shown READ shown WRITE setShown NOTIFY shownChanged)
    Q_PROPERTY(RowPresses *presses READ presses CONSTANT)

public:
    // `pageSize` 0: the tab has no paging; each reply is the whole list and replaces the rows.
    ListTab(int index, const ListTabSource &source, QObject *parent);

    int index() const { return m_index; }
    QString title() const { return m_title; }
    void setTitle(const QString &title);
    const QCborMap &baseQuery() const { return m_baseQuery; }
    void setBaseQuery(const QCborMap &query) { m_baseQuery = query; }
    int pageSize() const { return m_pageSize; }
    void setPageSize(int size) { m_pageSize = size; }
    QCborMap pageDocument() const { return m_pageDocument; }
    // The query the server knows the tab by: the page document last sent, the base query before it.
    // The tab's form documents start from it.
    const QCborMap &currentQuery() const { return m_pageDocument.isEmpty() ? m_baseQuery : m_pageDocument; }
    int usePage() const { return m_usePage; }
    bool moreData() const { return m_moreData; }
    bool isLoading() const { return m_loading; }
    // The last request got no answer from the server: what the tab shows may be stale or missing, so
    // its view says the connection failed rather than that nothing was found.
    bool unanswered() const { return m_unanswered; }
    QString searchText() const { return m_searchText; }
    void setSearchText(const QString &text);
    RecordListModel *rows() const { return m_rows; }
    int rowCount() const { return m_rows ? m_rows->count() : 0; }
    bool shown() const { return m_shown; }
    void setShown(bool shown);
    // The gate of presses on the tab's rows; the owner holds it while a row's request runs.
    RowPresses *presses() { return &m_presses; }

    // The collections the tab's rows come from, when they are not (only) the `useModel` of its query.
    void follow(const QStringList &collections) { m_followed = collections; }

    // Gives the tab rows of another record type and how to read them; the old rows go, and a reply
    // still on its way for them is dropped.
    void setRows(RecordListModel *rows, PageReader reader);

    // The next page when the server has more and nothing is loading.
    Q_INVOKABLE void loadMore();
    // Empties the tab and loads its first page; refused (false) while a request runs.
    Q_INVOKABLE bool resetThenFetch();
    // Empties the tab and loads its first page, superseding a running request.
    Q_INVOKABLE void reload();
    // Loads again what the tab shows and replaces its rows in place; skipped while a request runs
    // (its reply is as fresh).
    Q_INVOKABLE void refresh();
    // The same, superseding a running request.
    Q_INVOKABLE void refreshNow();
    // Drops a running request: its reply will be ignored. The tab reads as loading until the next.
    void abandon();
    // A request the tab's rows wait on (not one of its pages) failed with `error`.
    void noteFailure(const QString &error);

signals:
    void titleChanged();
    void stateChanged();
    void searchTextChanged();
    void rowsChanged();
    void rowCountChanged();
    void shownChanged();
    // A reply arrived that cannot be read (`error` says why); the rows stay as they were. The owner of
    // the tab tells the user.
    void unreadable(const QString &error);
    // A first page asked for anew (a search, a tab tap, a save) has arrived: the view starts at its
    // top. A refresh in place does not emit it, so the reader keeps his place.
    void startedAnew();
    // A refresh is about to put fresh rows where the old ones are, and has done so: rows above the
    // view's current row may have come or gone, so the view finds its record again.
    void replacing();
    void replaced();

private:
    enum class Fill { Append, Replace };
    void send(Fill fill, int page, int pagesAsked);
    Result<void> apply(const ApiReply &reply, Fill fill, int pagesAsked);
    void setLoading(bool loading);
    void clearRows();
    // The camp changed in `collections` (all of them when empty): refreshes a loaded tab now if it is
    // shown and idle, else once it is.
    void campChanged(const QStringList &collections);
    void refreshIfStale();

    const int m_index;
    const ListTabSource &m_source;
    QString m_title;
    QCborMap m_baseQuery;
    int m_pageSize = 0;
    QCborMap m_pageDocument;
    int m_usePage = 1;      // the page to ask for next
    bool m_moreData = true; // the server has more pages
    bool m_loading = false;
    bool m_unanswered = false;
    QString m_searchText;
    QPointer<RecordListModel> m_rows;
    PageReader m_reader;
    quint64 m_generation = 0; // the newest request; replies of older ones are dropped
    bool m_shown = false;
    RowPresses m_presses;
    QStringList m_followed;
    bool m_stale = false; // a change was announced that the rows do not show yet
    // The tag of the rows shown and the document they answered; empty once rows came otherwise.
    QByteArray m_etag;
    QCborMap m_etagDocument;
};
