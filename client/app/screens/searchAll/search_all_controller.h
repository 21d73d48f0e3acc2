#pragma once

#include "lists/list_page_controller.h"

#include <QtQml/qqmlregistration.h>

// The pharmacy's search over all registered patients, new and old: nothing is listed until a
// search is made; a found patient opens his timeline.
class SearchAllController : public ListPageController
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("A screen's controller is made by its route")

public:
    explicit SearchAllController(QObject *parent = nullptr);

    void onInit() override;
    // Nothing is listed until a search.
    void onReady() override {}
    bool sendsPage(const ListTab &tab) const override;

    // A pressed row: the patient's timeline.
    Q_INVOKABLE void openTimeline(const QVariantMap &patient);

protected:
    QStringList searchFields(int tab) const override;
    QCborArray ownFilters(int tab) const override;
};
