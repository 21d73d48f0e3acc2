#pragma once

#include "lockedFiles/common_tabs_handler.h"

#include <QPointer>
#include <QtQml/qqmlregistration.h>

class FormModel;
class FormSession;

// New patients holding a token who wait at the allocation desk. Pressing one proposes the next
// registration number of the running camp series and opens a form to choose the case taker; the
// server settles the number that is stored.
class CaseAllocationController : public ListPageController
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("A screen's controller is made by its route")

public:
    explicit CaseAllocationController(QObject *parent = nullptr);

    void onInit() override;

    // A row pressed: asks for the series' last number, then opens the allocation form.
    Q_INVOKABLE void allocate(const QString &patientId);
    // The open allocation form (nullptr when none).
    FormModel *form() const;

    // "C7-001": the series and the running number padded to at least three digits.
    static QString registrationText(const QString &series, qint64 number);

protected:
    QStringList searchFields(int tab) const override;
    QJsonArray ownFilters(int tab) const override;

private:
    void openForm(const QString &patientId, qint64 proposal);
    void saveAllocation(const QString &patientId, qint64 proposal);

    QPointer<FormSession> m_session;
    bool m_proposing = false; // the last-number request is out; further presses wait for it
};
