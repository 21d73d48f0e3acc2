#pragma once

#include "lists/list_page_controller.h"

#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

// A one-tab list of patients searched by the usual patient fields, whose rows open the patient for
// the accounts allowed to; the others see the rows but cannot open them.
class PatientQueueController : public ListPageController
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("A screen's controller is made by its route")

    Q_PROPERTY(bool mayOpenRows READ mayOpenRows NOTIFY mayOpenRowsChanged)

public:
    explicit PatientQueueController(QObject *parent = nullptr);

    virtual bool mayOpenRows() const = 0;
    // A pressed row; nothing for an account that may not open it.
    Q_INVOKABLE virtual void openPatient(const QVariantMap &patient) = 0;

signals:
    void mayOpenRowsChanged();

protected:
    QStringList searchFields(int tab) const override;
};
