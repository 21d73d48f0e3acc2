#pragma once

#include "dataModels/camp_records.h"
#include "dataModels/staff_records.h"
#include "dynamicFiles/base_controller.h"
#include "dynamicFiles/project_constants.h"

#include <QFuture>
#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <QTimer>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <optional>

class QQmlEngine;
class QJSEngine;

// The session: who is logged in (the staff record with its access level), the camp's configuration,
// the catalogues every desk picks from, the fixed choice lists of the forms, and the
// flags screens watch (busy, loading, upload progress, progress-button state). It lives for the whole
// run, loads everything after start-up and after each login, answers the permission questions and
// ends sessions (the local logout every logout path comes to).
//
// The loads return futures that say whether they completed; a failed load has been reported to the
// user by the server client (or, for a reply that cannot be read, here) and leaves its flag set.
class GlobalController : public BaseController
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

    Q_PROPERTY(bool busy READ busy WRITE setBusy NOTIFY busyChanged)
    Q_PROPERTY(double uploadProgress READ uploadProgress NOTIFY uploadProgressChanged)
    Q_PROPERTY(int buttonState READ buttonState WRITE setButtonState NOTIFY buttonStateChanged)
    Q_PROPERTY(int formKey READ formKey NOTIFY formKeyChanged)
    Q_PROPERTY(bool userLoading READ userLoading NOTIFY userLoadingChanged)
    Q_PROPERTY(bool recordsLoading READ recordsLoading NOTIFY recordsLoadingChanged)
    Q_PROPERTY(bool staffFetching READ staffFetching NOTIFY staffFetchingChanged)
    Q_PROPERTY(QVariantList warningQueue READ warningQueue NOTIFY warningQueueChanged)
    Q_PROPERTY(bool demoAndRegistration READ demoAndRegistration NOTIFY demoAndRegistrationChanged)
    Q_PROPERTY(QString packageVersion READ packageVersion NOTIFY packageVersionChanged)
    Q_PROPERTY(QJsonObject softwareVersionData READ softwareVersionData NOTIFY softwareVersionDataChanged)
    Q_PROPERTY(QVariantMap currentStaff READ currentStaff NOTIFY currentStaffChanged)
    Q_PROPERTY(QVariantMap businessInfo READ businessInfo NOTIFY businessInfoChanged)
    Q_PROPERTY(QVariantList distanceCategories READ distanceCategories NOTIFY cataloguesChanged)
    Q_PROPERTY(QVariantList prescribers READ prescribers NOTIFY cataloguesChanged)
    Q_PROPERTY(QVariantList doctorChoices READ doctorChoices NOTIFY cataloguesChanged)
    Q_PROPERTY(QVariantList prescriberChoices READ prescriberChoices NOTIFY cataloguesChanged)
    Q_PROPERTY(QJsonArray ownPrescriberFilter READ ownPrescriberFilter NOTIFY cataloguesChanged)
    Q_PROPERTY(QVariantList cabinMedicineChoices READ cabinMedicineChoices NOTIFY medicinesChanged)
    Q_PROPERTY(QVariantList cabinPosologyChoices READ cabinPosologyChoices NOTIFY medicinesChanged)
    Q_PROPERTY(QVariantList cabinPosologyItems READ cabinPosologyItems NOTIFY medicinesChanged)
    Q_PROPERTY(QVariantList sachitPosologyItems READ sachitPosologyItems NOTIFY medicinesChanged)
    Q_PROPERTY(QVariantList vialRepetitionItems READ vialRepetitionItems NOTIFY medicinesChanged)
    Q_PROPERTY(QVariantList stateChoices READ stateChoices CONSTANT)
    Q_PROPERTY(QVariantList favourOfChoices READ favourOfChoices CONSTANT)
    Q_PROPERTY(QVariantList languageChoices READ languageChoices CONSTANT)
    Q_PROPERTY(QVariantList medicineTypeChoices READ medicineTypeChoices CONSTANT)
    Q_PROPERTY(QString markedDistanceCategory READ markedDistanceCategory CONSTANT)

public:
    // Not default-constructible, so QML takes the application's instance through create().
    explicit GlobalController(QObject *parent);

    // The application's instance, registered with MainBinding; QML takes it through create().
    static GlobalController &instance();
    static GlobalController *create(QQmlEngine *, QJSEngine *);

    void onInit() override;
    void onReady() override;
    void onClose() override;

    // Loads. fetchInitData is the whole load after start-up and after a login.
    Q_INVOKABLE QFuture<bool> fetchInitData();
    Q_INVOKABLE QFuture<bool> fetchUserData();
    Q_INVOKABLE QFuture<bool> fetchBackgroundRecords();
    Q_INVOKABLE QFuture<bool> fetchRecords();
    Q_INVOKABLE QFuture<bool> fetchMedicineData();
    // Asks the server for the newest client version; may force the update page, queue the server's
    // message for everyone and show the release note.
    Q_INVOKABLE QFuture<bool> checkMyVersion();

    // The permission questions of the logged-in member, by the one access rule (AccessRule); they
    // change nothing. While no member is loaded, the level is taken as one that names nothing.
    Q_INVOKABLE bool mayOpen(const QString &pageKey) const;
    Q_INVOKABLE bool mayDo(const QString &activityKey) const;
    // Tells the user that the member may not do what was asked.
    Q_INVOKABLE void showLimitedAccess() const;
    // The kind of the logged-in account (its access level's status): 1 custom, 2 administrator,
    // 3 cabin; 0 while no account is loaded.
    Q_INVOKABLE int accessKind() const;

    // Ends the session on this computer: the login store is erased and the splash screen shown;
    // a non-empty message follows as an error notice.
    Q_INVOKABLE void localLogoutAction(const QString &message);
    // Asks for confirmation, logs out on the server, then ends the session here.
    Q_INVOKABLE void serverLogoutAction();

    // "loading", "success", "fail" or "idle"; any other text changes nothing.
    Q_INVOKABLE void prepareButtonState(const QString &state);
    // The failed face for 2 seconds, then idle.
    Q_INVOKABLE void apiFailButtonWork();
    Q_INVOKABLE void removeFirstWarning();
    // A new key for the entry form page being opened.
    Q_INVOKABLE void renewFormKey();

    bool busy() const { return m_busy; }
    void setBusy(bool busy);
    double uploadProgress() const;
    int buttonState() const { return m_buttonState; }
    void setButtonState(int state);
    int formKey() const { return m_formKey; }
    bool userLoading() const { return m_userLoading; }
    bool recordsLoading() const { return m_recordsLoading; }
    bool staffFetching() const { return m_staffFetching; }
    QVariantList warningQueue() const { return m_warningQueue; }
    bool demoAndRegistration() const { return m_demoAndRegistration; }
    QString packageVersion() const { return m_packageVersion; }
    QJsonObject softwareVersionData() const { return m_softwareVersionData; }
    QVariantMap currentStaff() const;
    QVariantMap businessInfo() const;
    QVariantList distanceCategories() const;
    QVariantList prescribers() const;
    QVariantList doctorChoices() const { return m_doctorChoices; }
    QVariantList prescriberChoices() const { return m_prescriberChoices; }
    QJsonArray ownPrescriberFilter() const { return m_ownPrescriberFilter; }
    QVariantList cabinMedicineChoices() const { return m_cabinMedicineChoices; }
    QVariantList cabinPosologyChoices() const { return m_cabinPosologyChoices; }
    QVariantList cabinPosologyItems() const { return m_cabinPosologyItems; }
    QVariantList sachitPosologyItems() const { return m_sachitPosologyItems; }
    QVariantList vialRepetitionItems() const { return m_vialRepetitionItems; }
    QVariantList stateChoices() const;
    QVariantList favourOfChoices() const;
    QVariantList languageChoices() const;
    QVariantList medicineTypeChoices() const;
    static QString markedDistanceCategory() { return QStringLiteral("6346e5cecd81c6d6951d3c1b"); }

    // Typed views of the session for C++ callers.
    const std::optional<SingleStaffInfo> &staff() const { return m_staff; }
    const std::optional<BusinessInfo> &businessInfoRecord() const { return m_businessInfo; }
    const QList<DistanceCategory> &distanceCategoryList() const { return m_distanceCategories; }
    const QList<Prescriber> &prescriberList() const { return m_prescribers; }

signals:
    // The initial load has the logged-in account: the dashboard prepares its menu.
    void prepareMenuRequested();
    // The session ended here: the dashboard returns to its first screen.
    void dashboardResetRequested();

    void busyChanged();
    void uploadProgressChanged();
    void buttonStateChanged();
    void formKeyChanged();
    void userLoadingChanged();
    void recordsLoadingChanged();
    void staffFetchingChanged();
    void warningQueueChanged();
    void demoAndRegistrationChanged();
    void packageVersionChanged();
    void softwareVersionDataChanged();
    void currentStaffChanged();
    void businessInfoChanged();
    void cataloguesChanged();
    void medicinesChanged();

private:
    void applyVersion(const QJsonObject &reply);
    void showReleaseNote(const QString &newestVersion, const QString &releaseNote);
    void setUserLoading(bool loading);
    void setRecordsLoading(bool loading);
    void setStaffFetching(bool fetching);
    // A reply that the client cannot read: the user learns of it, the load stops.
    static void reportUnreadable(const QString &error);

    bool m_busy = true;
    int m_buttonState = ButtonState::Idle;
    int m_formKey = 0;
    bool m_userLoading = true;
    bool m_recordsLoading = true;
    bool m_staffFetching = false;
    QVariantList m_warningQueue;
    bool m_demoAndRegistration = false;
    QString m_packageVersion;
    QJsonObject m_softwareVersionData;

    std::optional<SingleStaffInfo> m_staff;
    std::optional<BusinessInfo> m_businessInfo;
    QList<DistanceCategory> m_distanceCategories;
    QList<Prescriber> m_prescribers;
    QVariantList m_doctorChoices;
    QVariantList m_prescriberChoices;
    QJsonArray m_ownPrescriberFilter;
    QVariantList m_cabinMedicineChoices;
    QVariantList m_cabinPosologyChoices;
    QVariantList m_cabinPosologyItems;
    QVariantList m_sachitPosologyItems;
    QVariantList m_vialRepetitionItems;
};
