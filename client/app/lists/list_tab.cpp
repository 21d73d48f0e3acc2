#include "lists/list_tab.h"

#include "connectivity/change_feed.h"

#include <algorithm>

ListTab::ListTab(int index, const ListTabSource &source, QObject *parent)
    : QObject(parent), m_index(index), m_source(source)
{
    const ChangeFeed &feed = ChangeFeed::instance();
    connect(&feed, &ChangeFeed::changed, this, [this](const QStringList &collections) { campChanged(collections); });
    connect(&feed, &ChangeFeed::readAgain, this, [this] { campChanged({}); });
}

void ListTab::setTitle(const QString &title)
{
    if (title == m_title)
        return;
    m_title = title;
    emit titleChanged();
}

void ListTab::setSearchText(const QString &text)
{
    if (text == m_searchText)
        return;
    m_searchText = text;
    emit searchTextChanged();
}

void ListTab::setShown(bool shown)
{
    if (shown == m_shown)
        return;
    m_shown = shown;
    emit shownChanged();
    refreshIfStale();
}

void ListTab::campChanged(const QStringList &collections)
{
    // A tab that never asked for a page is loaded by its screen when opened.
    if (m_pageDocument.isEmpty() || !m_rows)
        return;
    const QStringList followed =
        m_followed.isEmpty() ? QStringList{currentQuery().value(QStringLiteral("useModel")).toString()} : m_followed;
    const bool touched = collections.isEmpty() ||
        std::any_of(followed.begin(), followed.end(), [&](const QString &c) { return collections.contains(c); });
    if (!touched)
        return;
    m_stale = true;
    refreshIfStale();
}

void ListTab::refreshIfStale()
{
    // A running request may have been answered before the change: the tab asks again after it.
    if (m_stale && m_shown && !m_loading)
        refreshNow();
}

void ListTab::setRows(RecordListModel *rows, PageReader reader)
{
    if (m_rows)
        m_rows->deleteLater();
    m_rows = rows;
    m_reader = std::move(reader);
    m_etag.clear();
    connect(m_rows, &RecordListModel::countChanged, this, &ListTab::rowCountChanged);
    ++m_generation;
    setLoading(false);
    emit rowsChanged();
    emit rowCountChanged();
}

void ListTab::loadMore()
{
    if (m_loading || !m_moreData || !m_rows)
        return;
    send(Fill::Append, m_usePage, 1);
}

bool ListTab::resetThenFetch()
{
    if (m_loading || !m_rows)
        return false;
    reload();
    return true;
}

void ListTab::reload()
{
    if (!m_rows)
        return;
    clearRows();
    send(Fill::Append, 1, 1);
}

void ListTab::refresh()
{
    if (!m_loading)
        refreshNow();
}

void ListTab::refreshNow()
{
    if (!m_rows)
        return;
    // The pages already shown are asked for again in one request.
    const int loadedPages = m_moreData ? m_usePage - 1 : m_usePage;
    if (m_pageSize > 0 && loadedPages < 1)
        return reload();
    send(Fill::Replace, 1, std::max(1, loadedPages));
}

void ListTab::abandon()
{
    ++m_generation;
    setLoading(true);
}

void ListTab::noteFailure(const QString &error)
{
    m_unanswered = BasicApiProvider::isUnanswered(error);
    emit stateChanged();
}

void ListTab::clearRows()
{
    ++m_generation;
    m_etag.clear();
    m_rows->clear();
    m_usePage = 1;
    m_moreData = true;
    emit stateChanged();
}

void ListTab::send(Fill fill, int page, int pagesAsked)
{
    if (!m_source.sendsPage(*this)) {
        clearRows();
        m_moreData = false;
        setLoading(false);
        emit stateChanged();
        return;
    }
    const quint64 generation = ++m_generation;
    const bool firstPageAnew = fill == Fill::Append && page == 1;
    m_pageDocument = m_source.pageDocument(*this, page, m_pageSize * pagesAsked);
    // Only rows that are the whole answer to this very document may be kept by a "not modified".
    const QByteArray etag = fill == Fill::Replace && m_pageDocument == m_etagDocument ? m_etag : QByteArray();
    if (fill == Fill::Replace || page == 1)
        m_stale = false;
    setLoading(true);
    emit stateChanged();
    BasicApiProvider::instance()
        .jsonApi(m_source.pageEndpoint(*this), "POST", m_pageDocument, true, etag)
        .then(this, [this, generation, fill, pagesAsked, firstPageAnew](const Result<ApiReply> &reply) {
            if (generation != m_generation)
                return; // superseded: a newer request owns the tab
            if (reply && reply.value().notModified) {
                m_unanswered = false;
                setLoading(false);
                return refreshIfStale();
            }
            // A failed request has been reported by the server client; a reply that cannot be read
            // has not, so it is reported here. Either way the rows stay as they were.
            m_unanswered = !reply && BasicApiProvider::isUnanswered(reply.error());
            if (reply) {
                if (const Result<void> applied = apply(reply.value(), fill, pagesAsked); !applied)
                    emit unreadable(applied.error());
                else if (firstPageAnew)
                    emit startedAnew(); // told once the fresh rows are in, so the view's top is theirs
            }
            setLoading(false); // tells the view of the new state, `unanswered` with it
            refreshIfStale();
        });
}

Result<void> ListTab::apply(const ApiReply &reply, Fill fill, int pagesAsked)
{
    const QJsonObject data = reply.body.toObject().value(QStringLiteral("data")).toObject();
    const QJsonValue hasNextPage = data.value(QStringLiteral("hasNextPage"));
    const QJsonValue nextPage = data.value(QStringLiteral("nextPage"));
    const int next = nextPage.toInt(0);
    if (m_pageSize > 0) {
        if (!hasNextPage.isBool())
            return Result<void>::fail(
                QStringLiteral("The server's page reply does not say whether more pages follow."));
        if (hasNextPage.toBool() && (next < 1 || nextPage.toDouble() != next))
            return Result<void>::fail(QStringLiteral("The server's page reply does not say which page follows."));
    }
    const Result<PendingRows> records = m_reader(reply);
    if (!records)
        return Result<void>::fail(records.error());
    const bool replacing = fill == Fill::Replace;
    if (replacing)
        emit this->replacing();
    records.value()(*m_rows, replacing || m_pageSize == 0);
    if (replacing)
        emit replaced();
    if (fill == Fill::Replace || m_pageSize == 0) {
        m_etag = reply.etag;
        m_etagDocument = m_pageDocument;
    } else {
        m_etag.clear();
    }
    if (m_pageSize == 0) {
        m_moreData = false;
    } else if (fill == Fill::Append) {
        m_moreData = hasNextPage.toBool();
        if (m_moreData)
            m_usePage = next;
    } else {
        // The pages shown were asked for as one: the next is the one after them.
        m_moreData = hasNextPage.toBool();
        m_usePage = m_moreData ? pagesAsked + 1 : pagesAsked;
    }
    emit stateChanged();
    return Result<void>::ok();
}

void ListTab::setLoading(bool loading)
{
    if (loading == m_loading)
        return;
    m_loading = loading;
    emit stateChanged();
}
