/*
 * Runs the session from start-up to logout. One chain of futures loads the staff record, the
 * business record, the version and the catalogues, in that order, because later steps read what
 * earlier ones stored. A failed staff, business or catalogue load makes the chain answer false,
 * while a failed version check does not stop it. The change stream runs beside the chain: it is
 * opened for a logged-in load and closed at logout. A refused request, an ended stream and a
 * confirmed logout all meet in localLogoutAction.
 */
#include "session/session.h"

#include "catalogues/catalogues.h"
#include "connectivity/change_feed.h"
#include "connectivity/connectivity.h"
#include "lifetime/app_instance.h"
#include "navigation/app_navigator.h"
#include "navigation/route_paths.h"
#include "network/api_utils.h"
#include "network/basic_api_provider.h"
#include "notices/notice_center.h"
#include "notices/user_delays.h"
#include "session/access_rule.h"
#include "session/sign_in_ceiling.h"
#include "session/version_check.h"
#include "storage/common_utils.h"

#include <QTimer>

using namespace Qt::StringLiterals;

namespace {

constexpr int logoutMessageDelayMs = 1500;
constexpr int forcedUpdateDelayMs = 10000;
constexpr int releaseNoteDelayMs = 6000;
constexpr int updatePageTransitionMs = 1000;

QFuture<bool> done(bool completed) { return QtFuture::makeReadyFuture(completed); }

QFuture<Result<ApiReply>> post(const QString &endpoint, const QCborMap &body)
{
    return BasicApiProvider::instance().jsonApi(endpoint, "POST", body, true);
}

QCborMap activeOnly() { return {{u"status"_s, 1}}; }

} // namespace

Session::Session(QObject *parent) : QObject(parent)
{
    // The signal is connected straight to the logout method, so the text it carries becomes the
    // error notice, and an empty one logs out without a notice.
    connect(&BasicApiProvider::instance(), &BasicApiProvider::forcedLogout, this, &Session::localLogoutAction);
    // The stream ends when the login does: the desk is logged out as a refused request would have it.
    connect(&ChangeFeed::instance(), &ChangeFeed::loginEnded, this,
            [this] { localLogoutAction(u"Login Session Expired"_s); });
}

Session &Session::instance() { return appInstance<Session>(); }

Session *Session::create(QQmlEngine *, QJSEngine *) { return qmlAppInstance<Session>(); }

void Session::start()
{
    // Later calls do nothing; a whole load after a new login goes through fetchInitData directly.
    if (m_started)
        return;
    m_started = true;
    fetchInitData();
    // The platform's network state is followed once the event loop runs.
    QTimer::singleShot(0, this, [] { Connectivity::instance().start(); });
}

// ---- loads ----

QFuture<bool> Session::fetchInitData()
{
    setUserLoading(true);
    Catalogues::instance().setRecordsLoading(true);
    setStaffFetching(false);
    // On this path nothing lowers userLoading, so a retry before any login repeats the whole load
    // and not just the background records.
    if (!CommonUtils::isLoggedIn())
        return checkMyVersion();
    // A retry after a failed load comes through here again without a close in between, so open()
    // has to accept a stream that is already open.
    ChangeFeed::instance().open();
    return fetchUserData().then(this, [this](bool loaded) {
        // True only when the staff record, the business record and the catalogues all came
        // through, since fetchUserData hands on the result of the background load. Only then is
        // the menu requested.
        if (loaded) {
            setUserLoading(false);
            emit prepareMenuRequested();
        } else {
            // Needed for failures before the background load begins, which would otherwise leave
            // the catalogues marked as loading.
            Catalogues::instance().loadEnded(false);
        }
        return loaded;
    });
}

void Session::retryLoads()
{
    // A cleared flag means that the whole load once completed, so the member is kept and only the
    // business record, version and catalogues are fetched again.
    if (m_userLoading)
        fetchInitData();
    else
        fetchBackgroundRecords();
}

QFuture<bool> Session::fetchUserData()
{
    setStaffFetching(true);
    const Result<QJsonObject> claims = CommonUtils::decodeToken();
    // A token that cannot be decoded never becomes a request, so the server client has nothing to
    // report and this method does it. A failed request further down returns without a second
    // notice.
    if (!claims) {
        NoticeCenter::instance().reportUnreadable(claims.error());
        return done(false);
    }
    const QCborMap document{{u"useModel"_s, u"AdminStaff"_s},
                            {u"useWhere"_s, QCborMap{{u"_id"_s, claims.value().value(u"_id"_s).toString()}}}};
    return post(u"common/getOne"_s, document)
        .then(this,
              [this](const Result<ApiReply> &reply) {
                  if (!reply)
                      return done(false);
                  Result<SingleStaffInfo> staff =
                      ApiUtils::apiSingleJsonHelper<SingleStaffInfo>(reply.value(), "SingleStaffInfo"_L1);
                  if (!staff) {
                      NoticeCenter::instance().reportUnreadable(staff.error());
                      return done(false);
                  }
                  m_staff = std::move(staff).value();
                  emit currentStaffChanged();
                  // Lowered as soon as the member is known, while userLoading stays up until the
                  // background records have arrived as well.
                  setStaffFetching(false);
                  return fetchBackgroundRecords();
              })
        .unwrap();
}

QFuture<bool> Session::fetchBackgroundRecords()
{
    // fetchInitData has already set this on its own path; a retry that starts here has not.
    Catalogues::instance().setRecordsLoading(true);
    const QCborMap document{
        {u"useModel"_s, u"BusinessInfo"_s}, {u"useWhere"_s, activeOnly()}, {u"useMessage"_s, u"Business Info"_s}};
    return post(u"common/getOne"_s, document)
        .then(
            this,
            [this](const Result<ApiReply> &reply) {
                if (!reply)
                    return done(false);
                Result<BusinessInfo> business =
                    ApiUtils::apiSingleJsonHelper<BusinessInfo>(reply.value(), "BusinessInfo"_L1);
                if (!business) {
                    NoticeCenter::instance().reportUnreadable(business.error());
                    return done(false);
                }
                m_businessInfo = std::move(business).value();
                emit businessInfoChanged();
                // The sign-in warnings travel in the same reply as the business record, outside
                // the parsed type, so they are read from the raw body. They are queued before the
                // version check, so a message newly queued by that check stands behind them.
                for (const QString &warning : SignInCeiling::warnings(reply.value().body))
                    queueWarning(warning);
                // A failed version check has been reported; the catalogues are needed all the same.
                return checkMyVersion().then(this, [](bool) { return Catalogues::instance().fetchRecords(); }).unwrap();
            })
        .unwrap()
        .then(this, [](bool loaded) {
            // Every outcome of the steps above passes here, including an early false, so the
            // catalogues learn of the end in each case.
            Catalogues::instance().loadEnded(loaded);
            return loaded;
        });
}

// ---- version check ----

QFuture<bool> Session::checkMyVersion()
{
    return BasicApiProvider::instance()
        .jsonApi(u"common/getSoftwareVersion"_s, "POST", QCborMap{}, false)
        .then(this, [this](const Result<ApiReply> &reply) {
            if (!reply)
                return false;
            applyVersion(reply.value().body.toObject());
            return true;
        });
}

// Publishes the raw reply, then acts on the verdict drawn from it. The special message is
// independent of the rest; the update page and the release note exclude each other.
void Session::applyVersion(const QJsonObject &reply)
{
    m_softwareVersionData = reply;
    emit softwareVersionDataChanged();
    // The demo and registration links stay hidden whatever the reply says.
    if (m_demoAndRegistration) {
        m_demoAndRegistration = false;
        emit demoAndRegistrationChanged();
    }
    const QString installed = QStringLiteral(CURAVEL_VERSION);
    // The installed version is fixed at build time, so after the first reply has stored it, later
    // checks emit no change.
    if (m_packageVersion != installed) {
        m_packageVersion = installed;
        emit packageVersionChanged();
    }

    // The verdict also depends on the session: without a business record the recorded version is
    // nullopt, and without a member the kind is Deleted. A check before login can therefore judge
    // differently from the one inside the load.
    const VersionVerdict verdict =
        VersionVerdict::judge(reply.value(u"data"_s).toObject(), installed, CommonUtils::isLoggedIn(),
                              m_businessInfo ? std::optional(m_businessInfo->softVersion) : std::nullopt, accessKind());
    if (!verdict.specialMessage.isEmpty())
        queueWarning(verdict.specialMessage);
    if (verdict.forceUpdate) {
        QTimer::singleShot(UserDelays::ms(forcedUpdateDelayMs), this,
                           [] { AppNavigator::instance().offNamed(RoutePath::appUpdate, {}, updatePageTransitionMs); });
    } else if (verdict.showReleaseNote) {
        // The verdict is captured by value, because this local is gone when the timer fires.
        QTimer::singleShot(UserDelays::ms(releaseNoteDelayMs), this,
                           [this, verdict] { showReleaseNote(verdict.newestVersion, verdict.releaseNote); });
    }
}

void Session::showReleaseNote(const QString &newestVersion, const QString &releaseNote)
{
    // The lambda reads the members when the dialog calls it, not when the dialog is opened;
    // without a business record it sends empty texts for the country code and contact.
    NoticeCenter::instance().showMessageDialog(u"Release Note: V"_s + newestVersion, releaseNote, u"Okay"_s, [this] {
        // The server records the version in the camp's configuration: the note is shown once per camp.
        ApiUtils::releaseNote({{u"softVersion"_s, m_packageVersion},
                               {u"countryCode"_s, m_businessInfo ? m_businessInfo->countryCode : QString()},
                               {u"businessContact"_s, m_businessInfo ? m_businessInfo->businessContact : QString()}});
    });
}

// ---- permissions ----

bool Session::mayOpen(const QString &pageKey) const
{
    // With pageControls holding only "reports" as false, "reports" is closed and a page it does
    // not name is open. Before a member is loaded both are open.
    return !m_staff || AccessRule::mayOpen(m_staff->accessLevel.pageControls, pageKey);
}

bool Session::mayDo(const QString &activityKey) const
{
    // With activityControls holding only "edit_data" as false, "edit_data" is refused, "add_data"
    // is allowed because it is absent, and an absent key that is no record write is refused.
    return AccessRule::mayDo(m_staff ? m_staff->accessLevel.activityControls : QCborMap(), activityKey);
}

void Session::showLimitedAccess() const { NoticeCenter::instance().showLimitedAccess(); }

AccessKind Session::accessKind() const
{
    return m_staff ? AccessKind(m_staff->accessLevel.status) : AccessKind::Deleted;
}

QCborArray Session::ownPrescriberFilter() const
{
    // Without a member the kind is Deleted, so the Cabin branch can dereference m_staff.
    return accessKind() == AccessKind::Cabin ? Catalogues::instance().prescriberFilterOf(m_staff->id) : QCborArray();
}

// ---- logout ----

void Session::localLogoutAction(const QString &message)
{
    // The stream is closed before the login store is erased, so it does not outlive the login it
    // was opened for.
    ChangeFeed::instance().close();
    CommonUtils::eraseMyStorage();
    // What waits was meant for this login (an administrator's warnings); the next login's loads
    // queue their own.
    if (!m_warningQueue.isEmpty()) {
        m_warningQueue.clear();
        emit warningQueueChanged();
    }
    emit dashboardResetRequested();
    AppNavigator::instance().offAllNamed(RoutePath::splash);
    // The notice is started after the change to the splash screen and waits for its delay, so it
    // is raised after that change and not before it.
    if (!message.isEmpty())
        QTimer::singleShot(UserDelays::ms(logoutMessageDelayMs), this,
                           [message] { NoticeCenter::instance().myMaterialBanner(message, u"error"_s); });
}

void Session::serverLogoutAction()
{
    ConfirmRequest request;
    request.confirmLabel = u"Logout"_s;
    request.destructive = true;
    NoticeCenter::instance().confirm(request, [this] {
        // The stream closes first: the end the server sends it for this logout is no expired login.
        ChangeFeed::instance().close();
        // With the stream already closed, a failed logout has to open it again for the session
        // that goes on. After a successful one, localLogoutAction closes it a second time.
        post(u"entry/logOut"_s, {{u"skipMiddleWare"_s, true}}).then(this, [this](const Result<ApiReply> &reply) {
            // A failed logout keeps the user logged in; the server client has said why.
            if (reply)
                localLogoutAction(u"Logout Successfully"_s);
            else
                ChangeFeed::instance().open();
        });
    });
}

void Session::queueWarning(const QString &message)
{
    // Each load checks the version again (start-up, login, the day's refresh): a message still
    // waiting is not queued a second time.
    const QVariantMap entry{{u"message"_s, message}};
    // An entry holds nothing but its text, so comparing whole entries compares messages. While A
    // waits, a second A is dropped and B is appended; once A has been removed, A can be queued
    // again.
    if (m_warningQueue.contains(entry))
        return;
    m_warningQueue.append(entry);
    emit warningQueueChanged();
}

void Session::removeFirstWarning()
{
    // The list must not be empty for removeFirst(), so a call with nothing waiting ends here.
    if (m_warningQueue.isEmpty())
        return;
    m_warningQueue.removeFirst();
    emit warningQueueChanged();
}

// ---- properties ----

void Session::setUserLoading(bool loading)
{
    // Loads set the flag without asking for its current value; this check keeps QML bindings from
    // being notified when it stays the same.
    if (m_userLoading == loading)
        return;
    m_userLoading = loading;
    emit userLoadingChanged();
}

void Session::setStaffFetching(bool fetching)
{
    if (m_staffFetching == fetching)
        return;
    m_staffFetching = fetching;
    emit staffFetchingChanged();
}

// QML gets an empty map while no member is loaded, so a field read from it is undefined.
QVariantMap Session::currentStaff() const { return m_staff ? toVariantMap(*m_staff) : QVariantMap(); }

QVariantMap Session::businessInfo() const { return m_businessInfo ? toVariantMap(*m_businessInfo) : QVariantMap(); }
