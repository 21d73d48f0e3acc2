#pragma once

#include "forms/fields/form_field.h"
#include "lists/list_page_controller.h"

#include <optional>

#include <QPointer>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

class FormModel;
Q_MOC_INCLUDE("forms/fields/form_model.h")

// A page that writes a prescription for one patient: the patient, his earlier prescriptions (tab 1)
// and the prescription form. It is pushed over the page that opened it, whose first tab reloads when
// it closes; opened without a patient it closes at once. A screen derives from it and gives its
// form's fields and its save.
class PrescriptionDeskController : public ListPageController
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("A screen's controller is made by its route")

    Q_PROPERTY(QVariantMap patient READ patient NOTIFY patientChanged)
    Q_PROPERTY(bool isNew READ isNew NOTIFY patientChanged)
    Q_PROPERTY(QString ageText READ ageText NOTIFY patientChanged)
    Q_PROPERTY(FormModel *form READ form NOTIFY patientChanged)
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)

public:
    // `route` is the screen's own path, left when it has nothing to show.
    explicit PrescriptionDeskController(QString route, QObject *parent = nullptr);

    void onInit() override;
    void onClose() override;

    QVariantMap patient() const { return m_patient; }
    bool isNew() const;
    QString ageText() const;
    FormModel *form() const { return m_form; }
    bool busy() const { return m_busy; }

    // The save button; ignored while busy.
    Q_INVOKABLE virtual void save() = 0;

signals:
    void patientChanged();
    void busyChanged();

protected:
    QCborArray ownFilters(int tab) const override;

    // The form's fields for the patient.
    virtual FormModel *buildForm() = 0;
    // Reads the screen's own arguments besides the patient and the opener.
    virtual void readArguments(const QVariantMap &arguments);
    // The form is built: restore what it held, watch it.
    virtual void formReady() {}

    // The cabin medicine, the instructions, the complaints (starting as the patient's) and the
    // visit details (required), the fields every prescription page has.
    QList<FormField::Definition> prescriptionFields() const;
    // A pressed save: the form checked and its values under the cabin medicine rule, the page busy
    // from then on; nothing when busy already or the form refuses (it or a notice says why).
    std::optional<QCborMap> startSave();
    void setBusy(bool busy);
    // Leaves the screen when it is still on top (back to its opener).
    void close() const;
    QString patientId() const;
    // The patient's recorded prescriber; empty when he has none.
    QString ownPrescriber() const;

private:
    const QString m_route;
    QVariantMap m_patient;
    QPointer<ListPageController> m_opener;
    FormModel *m_form = nullptr;
    bool m_busy = true; // until the page is set up
};
