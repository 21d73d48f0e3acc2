#pragma once

#include "forms/entry/form_list_controller.h"
#include "patients/patient_feedback.h"
#include "records/patient_records.h"

#include <QtQml/qqmlregistration.h>

class PatientForm;

// Patients of earlier camps: found by a search (the list stays empty without one), corrected in
// their form (the registration number carries the camp series) and given a token for the cabin of
// their prescriber.
class SearchOldTokenController : public FormListController
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("A screen's controller is made by its route")

    // A token is being proposed and asked for.
    Q_PROPERTY(bool tokenBusy READ tokenBusy NOTIFY tokenBusyChanged)
    // The "Feedback" entry of a patient's menu.
    Q_PROPERTY(PatientFeedback *feedback READ feedback CONSTANT)
    Q_PROPERTY(bool mediaAvailable READ mediaAvailable CONSTANT)

public:
    explicit SearchOldTokenController(QObject *parent = nullptr);

    void onInit() override;
    // Nothing is listed until a search.
    void onReady() override {}
    bool sendsPage(const ListTab &tab) const override;

    bool tokenBusy() const { return m_tokenBusy; }
    PatientFeedback *feedback() const { return m_feedback; }
    static bool mediaAvailable();
    // Opens the patient's media screen on "Report" or "Case Taking".
    Q_INVOKABLE void openMedia(const QString &selectedTitle, const QVariantMap &patient);
    // A pressed row: the patient's timeline, for members allowed to open it.
    Q_INVOKABLE void openTimeline(const QVariantMap &patient);
    // "Create Token": proposes the next token of the patient's cabin and distance category, asks the
    // server for it and shows its answer in the banner.
    Q_INVOKABLE void createToken(const QString &patientId);

    // "C7 - 125" read as the camp series "C7" and the number 125 ("C7-125"); fails without a "-"
    // or a whole number after it.
    struct Registration
    {
        QString campSeries;
        qint64 allocatedNo = 0;
        QString display;
    };
    static Result<Registration> readRegistration(const QString &typed);

signals:
    void tokenBusyChanged();

protected:
    FormModel *buildForm(int tab, const QVariantMap &record) override;
    Result<QCborMap> formValues(int tab) const override;
    QString formTitle(int tab) const override { return this->tab(tab)->title(); }
    QStringList searchFields(int tab) const override;
    QCborArray ownFilters(int tab) const override;

private:
    void askForToken(const PatientInfo &patient, const QString &cabin, const QString &possibleToken);
    void setTokenBusy(bool busy);

    bool m_tokenBusy = false;
    PatientFeedback *m_feedback;
    PatientForm *m_patientForm;
};
