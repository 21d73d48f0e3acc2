#pragma once

#include "forms/entry/form_list_controller.h"

#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

// A patient's document pictures of one kind ("Report" or "Case Taking"), grouped by day, newest
// first, 20 at a time as the list is scrolled. A picture is uploaded into the "documents" folder and
// entered with its date and remarks; entries are edited and deleted on the entry form. Opened
// without a patient it closes at once.
class MemberMedicalInfoController : public FormListController
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("A screen's controller is made by its route")

    Q_PROPERTY(QVariantMap patient READ patient CONSTANT)
    Q_PROPERTY(QString selectedTitle READ selectedTitle CONSTANT)
    // The days of the loaded media: {mediaDate, heading ("dd-MMM-y"), media (the day's records)}.
    Q_PROPERTY(QVariantList dateGroups READ dateGroups NOTIFY dateGroupsChanged)

public:
    explicit MemberMedicalInfoController(QObject *parent = nullptr);

    void onInit() override;

    QVariantMap patient() const { return m_patient; }
    QString selectedTitle() const { return m_selectedTitle; }
    QVariantList dateGroups() const { return m_dateGroups; }

    // The list's query: model, sort and message of every page, and the form's saves.
    static QCborMap baseQuery();

signals:
    void dateGroupsChanged();

protected:
    FormModel *buildForm(int tab, const QVariantMap &record) override;
    QCborMap extraFormValues(int tab) const override;
    Result<QCborMap> formValues(int tab) const override;
    QCborArray ownFilters(int tab) const override;

private:
    void rebuildGroups();

    QVariantMap m_patient;
    QString m_selectedTitle;
    QVariantList m_dateGroups;
};
