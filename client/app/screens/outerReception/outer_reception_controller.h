#pragma once

#include "lists/list_page_controller.h"

#include <QTimer>
#include <QtQml/qqmlregistration.h>

// The desk at the hall entrance: new patients still waiting for their token, counted per distance
// category in the caption; a tap on a patient gives him a token. Several desks work the same queue,
// so the list follows their changes in place.
class OuterReceptionController : public ListPageController
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("A screen's controller is made by its route")

public:
    static constexpr int captionDelayMs = 500;

    explicit OuterReceptionController(QObject *parent = nullptr);

    void onInit() override;

    // "Outer Reception | <category> : <waiting rows> | ..." over the session's distance categories.
    QString prepareTopData() const;
    // Asks the server for a token for the listed patient `patientId`; its answer stays in the banner.
    Q_INVOKABLE void assignToken(const QString &patientId);

protected:
    QStringList searchFields(int tab) const override;
    QCborArray ownFilters(int tab) const override;

private:
    QTimer m_caption;
};
