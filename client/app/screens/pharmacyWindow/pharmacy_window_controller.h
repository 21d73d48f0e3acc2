#pragma once

#include "lists/list_page_controller.h"

#include <QtQml/qqmlregistration.h>

// One pharmacy window's queue: the prescribed patients the server sent to this window and that
// are not printed yet, in token order. The queue follows the other desks' changes in place, and
// "Create Print Batch" hands the whole queue (not the searched rows) to the printer, after asking.
// An account that may not open the window reads nothing: the screen says so instead.
class PharmacyWindowController : public ListPageController
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("A screen's controller is made by its route")

    Q_PROPERTY(int windowNumber READ windowNumber CONSTANT)
    Q_PROPERTY(bool refused READ refused NOTIFY refusedChanged)

public:
    // `window` is 1, 2 or 3.
    explicit PharmacyWindowController(int window, QObject *parent = nullptr);

    void onInit() override;

    int windowNumber() const { return m_window; }
    // The logged-in account may not open this window's page.
    bool refused() const;
    // The window as the server names it in patients: 100, 200 or 300.
    int rxWindow() const { return m_window * 100; }

    // Counts the window's whole queue anew, asks "Print N Slips For Window W?", then has the server
    // batch exactly those slips and opens the batch's document. An empty queue is left to the
    // server, which says there is nothing to print.
    Q_INVOKABLE void createPrintBatch();

signals:
    void refusedChanged();

protected:
    bool sendsPage(const ListTab &tab) const override;
    QStringList searchFields(int tab) const override;
    QCborArray ownFilters(int tab) const override;
    QString pageEndpoint(int tab) const override;
    QCborMap pageDocument(const ListTab &tab, int page, int limit) const override;

private:
    // The flags of a prescription still waiting: not held for videography, not printed.
    static QCborArray waitingFilters();

    const int m_window;
};
