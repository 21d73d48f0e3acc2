#pragma once

#include "forms/entry/form_list_controller.h"

#include <QtQml/qqmlregistration.h>

class PatientForm;

// New patients before their token: the list of active new patients with search and spreadsheet
// export, and the form of a patient's personal details, district, distance category and picture.
// Before a new patient is saved the camp is asked whether he may be registered already; when so, the
// desk sees who and chooses whether to save.
class PreRegisterController : public FormListController
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("A screen's controller is made by its route")

    Q_PROPERTY(QString dobLabel READ dobLabel NOTIFY dobLabelChanged)
    Q_PROPERTY(bool mediaAvailable READ mediaAvailable CONSTANT)

public:
    explicit PreRegisterController(QObject *parent = nullptr);

    void onInit() override;

    QString dobLabel() const;
    static bool mediaAvailable();
    void saveFormData(int tab) override;
    // Opens the patient's media screen on "Report" or "Case Taking".
    Q_INVOKABLE void openMedia(const QString &selectedTitle, const QVariantMap &patient);

signals:
    void dobLabelChanged();

protected:
    FormModel *buildForm(int tab, const QVariantMap &record) override;
    Result<QCborMap> formValues(int tab) const override;
    QStringList searchFields(int tab) const override;
    QCborArray ownFilters(int tab) const override;
    QStringList excelCaptions() const override;
    QStringList excelValues(int row) const override;

private:
    PatientForm *m_patientForm;
};
