#pragma once

#include "lists/list_tab.h"

#include <QCborArray>
#include <QCborMap>
#include <QObject>
#include <QString>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

// One tab of the dashboard's side panel: a list tab without paging whose short list of patients or
// print batches is chosen by a notification type. The rows of one type are never shown as another:
// a tab given another list drops its rows, and a reply for the list it showed before is ignored.
class SideBarTab : public ListTab, private ListTabSource
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by the dashboard's side panel")
    Q_PROPERTY(int type READ type NOTIFY listChanged)
    Q_PROPERTY(bool printFlag READ printFlag NOTIFY listChanged)

public:
    SideBarTab(int index, const QString &defaultTitle, QObject *parent);

    // Shows the list of `type` from now on (a type with a list; see NotificationHelper).
    void configure(int type, const QCborArray &ownPrescriberFilter);

    // Sends the tab's query; the rows are replaced in place by the reply's. A failed request keeps
    // the rows.
    Q_INVOKABLE void fetch();

    // What a row shows beyond its record's own fields. A patient row: "age" ("34 Yrs"), "time" (the
    // prescription's time when there is one, else the check-in's, e.g. "5:08 PM") and
    // "markedCategory" (the patient's distance category is the marked one). A print batch row:
    // "title" ("Batch 5" for the first of five, counting down to 1) and "time" (its creation).
    Q_INVOKABLE QVariantMap rowTexts(int index) const;
    // The `_id` of the record at `index`; empty when there is none.
    QString rowId(int index) const;

    int type() const { return m_type; }
    bool printFlag() const { return m_printFlag; }
    const QCborMap &query() const { return baseQuery(); }

signals:
    void listChanged();

private:
    QCborMap pageDocument(const ListTab &tab, int page, int limit) const override;
    QString pageEndpoint(const ListTab &tab) const override;
    void useRowsOf(bool printBatches);

    int m_type = 0;
    bool m_printFlag = false;
};
