#pragma once

#include "dataModels/record_list_model.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QObject>
#include <QString>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

struct ApiReply;

// One tab of the dashboard's side panel: a short list of patients or print batches chosen by a
// notification type, fetched in one request. The rows of one type are never shown as another:
// a tab given another list drops its rows, and a reply for the list it showed before is ignored.
class SideBarTab : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by DashboardController")
    Q_PROPERTY(QString title READ title NOTIFY listChanged)
    Q_PROPERTY(int type READ type NOTIFY listChanged)
    Q_PROPERTY(bool printFlag READ printFlag NOTIFY listChanged)
    Q_PROPERTY(bool loading READ loading NOTIFY loadingChanged)
    Q_PROPERTY(QAbstractItemModel *rows READ rowModel NOTIFY listChanged)
    Q_PROPERTY(int rowCount READ rowCount NOTIFY rowCountChanged)

public:
    SideBarTab(const QString &defaultTitle, QObject *parent);

    // Shows the list of `type` from now on (a type with a list; see NotificationHelper).
    void configure(int type, const QJsonArray &ownPrescriberFilter);

    // Sends the tab's query; the rows are replaced by the reply's. A failed request keeps the rows.
    Q_INVOKABLE void fetch();

    // What a row shows beyond its record's own fields. A patient row: "age" ("34 Yrs"), "time" (the
    // prescription's time when there is one, else the check-in's, e.g. "5:08 PM") and
    // "markedCategory" (the patient's distance category is the marked one). A print batch row:
    // "title" ("Batch 5" for the first of five, counting down to 1) and "time" (its creation).
    Q_INVOKABLE QVariantMap rowTexts(int index) const;
    // The `_id` of the record at `index`; empty when there is none.
    QString rowId(int index) const;

    QString title() const { return m_title; }
    int type() const { return m_type; }
    bool printFlag() const { return m_printFlag; }
    bool loading() const { return m_loading; }
    RecordListModel *rows() const { return m_rows; }
    QAbstractItemModel *rowModel() const { return m_rows; }
    int rowCount() const { return m_rows->count(); }
    const QJsonObject &query() const { return m_query; }

signals:
    void listChanged();
    void loadingChanged();
    void rowCountChanged();

private:
    void setLoading(bool loading);
    void applyReply(const ApiReply &reply);
    void setRows(RecordListModel *rows);

    QString m_title;
    int m_type = 0;
    bool m_printFlag = false;
    bool m_loading = true;
    QJsonObject m_query;
    RecordListModel *m_rows = nullptr;
    quint64 m_listGeneration = 0;   // counts list changes, so a late reply can tell it is stale
};
