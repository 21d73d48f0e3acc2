#pragma once

#include "forms/entry/form_list_controller.h"

#include <QtQml/qqmlregistration.h>

// New patients holding a token who wait at the allocation desk. Pressing one proposes the next
// registration number of the running camp series and opens a form to choose the case taker; the
// server settles the number that is stored. The desk also adds case takers and takes a waiting
// patient's picture. Several desks allocate from the same list, so it follows their changes in
// place.
class CaseAllocationController : public FormListController
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("A screen's controller is made by its route")

public:
    explicit CaseAllocationController(QObject *parent = nullptr);

    void onInit() override;

    // A row pressed: asks for the series' last number, then opens the allocation form.
    Q_INVOKABLE void allocate(const QString &patientId);
    // "Add New": the form of a new case taker; the session's case-taker choices follow once saved.
    Q_INVOKABLE void addCaseTaker();
    // A row's picture pressed: the form of the patient's picture.
    Q_INVOKABLE void editPicture(const QString &patientId);

    // "C7-001": the series and the running number padded to at least three digits.
    static QString registrationText(const QString &series, qint64 number);

protected:
    QStringList searchFields(int tab) const override;
    QCborArray ownFilters(int tab) const override;
    // The list's own form is the patient's picture alone.
    FormModel *buildForm(int tab, const QVariantMap &record) override;
    QString formTitle(int tab) const override;
    bool showDelete(int tab) const override;

private:
    void openForm(const QString &patientId, qint64 proposal);
    void saveAllocation(const QString &patientId, qint64 proposal);
    void saveCaseTaker();
};
