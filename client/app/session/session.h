#pragma once

#include "records/access_kind.h"
#include "records/camp_records.h"
#include "records/staff_records.h"

#include <QCborArray>
#include <QCborMap>
#include <QFuture>
#include <QJsonObject>
#include <QObject>
#include <QString>
#include <QTimer>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <optional>

class QQmlEngine;
class QJSEngine;

// The session: who is logged in (the staff record with its access level), the camp's configuration
// and the client's version standing. It lives for the whole run, loads everything after start-up and
// after each login (the catalogues through Catalogues), answers the permission questions and ends
// sessions (the local logout every logout path comes to).
//
// The loads return futures that say whether they completed; a failed load has been reported to the
// user by the server client (or, for a reply that cannot be read, by NoticeCenter::reportUnreadable)
// and leaves its flag set.
class Session : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

    Q_PROPERTY(bool userLoading READ userLoading NOTIFY userLoadingChanged)
    Q_PROPERTY(bool staffFetching READ staffFetching NOTIFY staffFetchingChanged)
    Q_PROPERTY(QVariantList warningQueue READ warningQueue NOTIFY warningQueueChanged)
    Q_PROPERTY(bool demoAndRegistration READ demoAndRegistration NOTIFY demoAndRegistrationChanged)
    Q_PROPERTY(QString packageVersion READ packageVersion NOTIFY packageVersionChanged)
    Q_PROPERTY(QJsonObject softwareVersionData READ softwareVersionData NOTIFY softwareVersionDataChanged)
    Q_PROPERTY(QVariantMap currentStaff READ currentStaff NOTIFY currentStaffChanged)
    Q_PROPERTY(QVariantMap businessInfo READ businessInfo NOTIFY businessInfoChanged)

public:
    // Not default-constructible, so QML takes the application's instance through create().
    explicit Session(QObject *parent);

    static Session &instance();
    static Session *create(QQmlEngine *, QJSEngine *);

    // Begins the run's session once: the whole load, and following the network from the next turn of
    // the event loop.
    void start();

    // Loads. fetchInitData is the whole load after start-up and after a login.
    Q_INVOKABLE QFuture<bool> fetchInitData();
    Q_INVOKABLE QFuture<bool> fetchUserData();
    Q_INVOKABLE QFuture<bool> fetchBackgroundRecords();
    // Loads again what a failed start of the session left out.
    Q_INVOKABLE void retryLoads();
    // Asks the server for the newest client version; may force the update page, queue the server's
    // message for everyone and show the release note.
    Q_INVOKABLE QFuture<bool> checkMyVersion();

    // The permission questions of the logged-in member, by the one access rule (AccessRule); they
    // change nothing. While no member is loaded, the level is taken as one that names nothing.
    Q_INVOKABLE bool mayOpen(const QString &pageKey) const;
    Q_INVOKABLE bool mayDo(const QString &activityKey) const;
    // Tells the user that the member may not do what was asked.
    Q_INVOKABLE void showLimitedAccess() const;
    // The kind of the logged-in account (its access level's status); Deleted while no account is
    // loaded.
    Q_INVOKABLE AccessKind accessKind() const;
    // A cabin account works only with the prescribers seated in its cabin: {"prescribedBy": id} for
    // each of them; empty for every other account.
    QCborArray ownPrescriberFilter() const;

    // Ends the session on this computer: the login store is erased and the splash screen shown;
    // a non-empty message follows as an error notice.
    Q_INVOKABLE void localLogoutAction(const QString &message);
    // Asks for confirmation, logs out on the server, then ends the session here.
    Q_INVOKABLE void serverLogoutAction();

    // Queues a message for the "ACTION REQUIRED" dialog, unless the same one is already waiting.
    void queueWarning(const QString &message);
    Q_INVOKABLE void removeFirstWarning();

    bool userLoading() const { return m_userLoading; }
    bool staffFetching() const { return m_staffFetching; }
    QVariantList warningQueue() const { return m_warningQueue; }
    bool demoAndRegistration() const { return m_demoAndRegistration; }
    QString packageVersion() const { return m_packageVersion; }
    QJsonObject softwareVersionData() const { return m_softwareVersionData; }
    QVariantMap currentStaff() const;
    QVariantMap businessInfo() const;

    // Typed views of the session for C++ callers.
    const std::optional<SingleStaffInfo> &staff() const { return m_staff; }
    const std::optional<BusinessInfo> &businessInfoRecord() const { return m_businessInfo; }

signals:
    // The initial load has the logged-in account: the dashboard prepares its menu.
    void prepareMenuRequested();
    // The session ended here: the dashboard returns to its first screen.
    void dashboardResetRequested();

    void userLoadingChanged();
    void staffFetchingChanged();
    void warningQueueChanged();
    void demoAndRegistrationChanged();
    void packageVersionChanged();
    void softwareVersionDataChanged();
    void currentStaffChanged();
    void businessInfoChanged();

private:
    void applyVersion(const QJsonObject &reply);
    void showReleaseNote(const QString &newestVersion, const QString &releaseNote);
    void setUserLoading(bool loading);
    void setStaffFetching(bool fetching);

    bool m_userLoading = true;
    bool m_staffFetching = false;
    QVariantList m_warningQueue;
    bool m_demoAndRegistration = false;
    QString m_packageVersion;
    QJsonObject m_softwareVersionData;

    bool m_started = false;
    std::optional<SingleStaffInfo> m_staff;
    std::optional<BusinessInfo> m_businessInfo;
};
