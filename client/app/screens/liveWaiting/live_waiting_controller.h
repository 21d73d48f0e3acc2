#pragma once

#include "lists/list_page_controller.h"

#include <QtQml/qqmlregistration.h>

// The hall's waiting patients per cabin: how many wait ("Hall Counting") and which tokens the hall
// holds ("Hall Token"), both computed by the server from the camp's hall limit. The open tab
// follows every change of the camp's patients in place.
class LiveWaitingController : public ListPageController
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("A screen's controller is made by its route")

public:
    explicit LiveWaitingController(QObject *parent = nullptr);

    // Reads the hall limit once: a later change reaches the server when the screen opens again.
    void onInit() override;

    // ": 2 Patients", ": 1 Patient" (0 and 1 take the singular).
    Q_INVOKABLE static QString countText(qint64 waitingCount);

    QCborMap pageDocument(const ListTab &tab, int page, int limit) const override;

protected:
    QString pageEndpoint(int tab) const override;
};
