#pragma once

#include "lists/list_page_controller.h"

#include <QtQml/qqmlregistration.h>

// The patients prescribed on one day (today at first): old patients on the first tab, new ones on
// the second, each tab with its search and its spreadsheet. Only members allowed to open profiles
// open a patient's timeline from here.
class AllPrescribedController : public ListPageController
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("A screen's controller is made by its route")

    // The day shown, "yyyy-MM-dd"; shared by both tabs.
    Q_PROPERTY(QString prescriptionDate READ prescriptionDate NOTIFY prescriptionDateChanged)
    Q_PROPERTY(bool mayOpenPatients READ mayOpenPatients NOTIFY prescriptionDateChanged)

public:
    explicit AllPrescribedController(QObject *parent = nullptr);

    void onInit() override;

    QString prescriptionDate() const { return m_prescriptionDate; }
    static bool mayOpenPatients();
    // Shows the patients prescribed on `day` ("yyyy-MM-dd"; empty: today): the open tab reloads, the
    // other keeps its rows until it is opened again.
    Q_INVOKABLE void setPrescriptionDate(const QString &day);
    // A pressed row: the patient's timeline, for members allowed to open it.
    Q_INVOKABLE void openTimeline(const QVariantMap &patient);

    void selectTab(int tab, bool reset) override;
    // The open tab's loaded rows, under its caption.
    Xlsx::Rows prepareExcel() const override;

signals:
    void prescriptionDateChanged();

protected:
    QStringList searchFields(int tab) const override;
    QCborArray ownFilters(int tab) const override;

private:
    QString m_prescriptionDate;
};
