#pragma once

#include "forms/entry/form_list_controller.h"
#include "lists/choice_filter.h"

#include <QVariantList>
#include <QtQml/qqmlregistration.h>

// The camp's logins: staff accounts (tab 1, filtered by access level from the drawer) and access
// levels (tab 2). An account's form also changes its password and can end all its logins; a level
// has its name form and its two control forms (which screens, which actions).
class LoginControlsController : public FormListController
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("A screen's controller is made by its route")

    // The access level `_id` tab 1 is filtered by; empty for all.
    Q_PROPERTY(QString accessLevelFilter READ accessLevelFilter NOTIFY accessLevelFilterChanged)

public:
    explicit LoginControlsController(QObject *parent = nullptr);

    void onInit() override;
    void onReady() override;

    QString accessLevelFilter() const { return m_accessLevelFilter.chosen(); }
    // The drawer's choices: "All" ({value: "", text: "All"}) then every listed level.
    Q_INVOKABLE QVariantList filterChoices() const;
    // Tab 1 lists only the accounts of level `levelId` (all when it is not a listed level).
    Q_INVOKABLE void filterHelper(const QString &levelId);

    // A level's control form: "PAGE_EDIT_CONTROLS" (its screens) or "EDIT_CONTROLS" (its actions).
    Q_INVOKABLE void initControlsForm(const QString &levelId, const QString &kind);
    Q_INVOKABLE void myFormTab3(const QString &levelId);
    Q_INVOKABLE void myFormTab4(const QString &levelId);

    // "Custom", "Administrator" or "Cabin" for a level's `status`.
    Q_INVOKABLE static QString levelKindName(int status);

signals:
    void accessLevelFilterChanged();

protected:
    void confirmSave(int tab, const std::function<void()> &save) override;
    FormModel *buildForm(int tab, const QVariantMap &record) override;
    Result<QCborMap> formValues(int tab) const override;
    FormDocuments::Request saveRequest(int tab, const QCborMap &useData) const override;
    bool showDelete(int tab) const override;
    bool hasPicture(int tab) const override { return tab == 0; }
    QStringList searchFields(int tab) const override;
    QCborArray leadingFilters(int tab) const override;
    QCborMap activeFilter(int tab) const override;

private:
    FormModel *staffForm(const QVariantMap &record) const;
    // The open staff form moves the member's own Administrator account to a level of another kind.
    bool lowersOwnAdministrator() const;
    // Opens a control form of the listed level `levelId`; its save writes the form's values as the
    // level's map `mapName`.
    void openControlsForm(const QString &levelId, const QString &title, const QString &mapName);
    void saveControls(const QString &mapName);

    ChoiceFilter m_accessLevelFilter{QStringLiteral("accessLevel")};
};
