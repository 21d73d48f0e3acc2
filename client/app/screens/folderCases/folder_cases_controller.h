#pragma once

#include "forms/entry/form_list_controller.h"
#include "lists/choice_filter.h"

#include <QVariantList>
#include <QtQml/qqmlregistration.h>

class PatientForm;

// Old patients kept in the prescribers' case folders, one prescriber at a time (the first at
// start): the list with its spreadsheet export, and the form that enters a patient from a paper
// folder under the chosen prescriber. Only an administrator's account adds patients here.
class FolderCasesController : public FormListController
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("A screen's controller is made by its route")

    // The active prescribers as {id, name}, in the session's order.
    Q_PROPERTY(QVariantList prescribers READ prescribers NOTIFY prescribersChanged)
    Q_PROPERTY(QString chosenPrescriber READ chosenPrescriber NOTIFY chosenPrescriberChanged)
    Q_PROPERTY(bool mayAddCases READ mayAddCases NOTIFY mayAddCasesChanged)

public:
    explicit FolderCasesController(QObject *parent = nullptr);

    void onInit() override;
    // The first prescriber's patients; nothing while the camp has no prescriber.
    void onReady() override;

    QVariantList prescribers() const;
    QString chosenPrescriber() const { return m_chosenPrescriber.chosen(); }
    static bool mayAddCases();

    // Shows the patients of the prescriber `prescriberId`.
    Q_INVOKABLE void filterHelper(const QString &prescriberId);
    // A pressed row: the patient's timeline, where this build has that screen.
    Q_INVOKABLE void openTimeline(const QVariantMap &patient);

signals:
    void prescribersChanged();
    void chosenPrescriberChanged();
    void mayAddCasesChanged();

protected:
    FormModel *buildForm(int tab, const QVariantMap &record) override;
    QCborMap extraFormValues(int tab) const override;
    Result<QCborMap> formValues(int tab) const override;
    QString formTitle(int tab) const override { return this->tab(tab)->title(); }
    QStringList searchFields(int tab) const override;
    QCborArray leadingFilters(int tab) const override;
    QCborArray ownFilters(int tab) const override;
    QStringList excelCaptions() const override;
    QStringList excelValues(int row) const override;

private:
    void cataloguesArrived();

    PatientForm *m_patientForm;
    ChoiceFilter m_chosenPrescriber{QStringLiteral("prescribedBy")};
    bool m_ready = false;
};
