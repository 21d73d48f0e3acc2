#pragma once

#include "forms/entry/form_list_controller.h"

#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

// A patient's prescriptions, newest first, 20 at a time as the list is scrolled. An account that may
// edit corrects a prescription's cabin medicine, instructions and visit details ("Modify"); one
// holding "allow_new_timeline_prescription" adds a direct prescription, after which the list
// reloads. Opened without a patient it closes at once.
class TimelineController : public FormListController
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("A screen's controller is made by its route")

    Q_PROPERTY(QVariantMap patient READ patient CONSTANT)
    Q_PROPERTY(bool mayAddNew READ mayAddNew CONSTANT)

public:
    explicit TimelineController(QObject *parent = nullptr);

    // Opens the timeline of `patient` (a list row): the one way every list opens it.
    static void open(const QVariantMap &patient);

    void onInit() override;

    QVariantMap patient() const { return m_patient; }
    bool mayAddNew() const;

    // "Add New": the direct prescription of this patient.
    Q_INVOKABLE void addNew();
    // "Modify" on a card: the edit form of that prescription.
    Q_INVOKABLE void modify(const QString &prescriptionId);

    // The list's query: model, sort and message of every page, and the form's saves.
    static QCborMap baseQuery();

protected:
    FormModel *buildForm(int tab, const QVariantMap &record) override;
    Result<QCborMap> formValues(int tab) const override;
    bool showDelete(int tab) const override;
    QCborArray ownFilters(int tab) const override;

private:
    QVariantMap m_patient;
};
