/*
 * Holds the logged-in member, the camp's configuration and the client's version standing, and runs
 * the chain of requests that fills them. With a login the staff record is loaded first, then the
 * business record, the version and the catalogues, each step starting in the continuation of the
 * one before; without a login only the version is asked for. The version step reads the member and
 * business record stored by then, so the order matters. The permission answers come from the
 * stored staff record, and a forced logout and a confirmed one both end in localLogoutAction.
 */
#include "session/global_controller.h"

#include "catalogues/catalogues.h"
#include "navigation/app_navigator.h"
#include "navigation/app_pages.h"
#include "navigation/main_binding.h"
#include "network/api_utils.h"
#include "network/basic_api_provider.h"
#include "notices/notice_center.h"
#include "notices/user_delays.h"
#include "session/access_rule.h"
#include "session/connectivity.h"
#include "session/version_check.h"
#include "storage/common_utils.h"

#include <QJSEngine>

using namespace Qt::StringLiterals;

namespace {

constexpr int logoutMessageDelayMs = 1500;
constexpr int forcedUpdateDelayMs = 10000;
constexpr int releaseNoteDelayMs = 6000;
constexpr int updatePageTransitionMs = 1000;

// The access-level kind of cabin accounts.
constexpr qint64 cabinKind = 3;

// Wraps an outcome that is already known as a finished future, so a continuation can give up early
// with the same return type as one that starts another request.
QFuture<bool> done(bool completed) { return QtFuture::makeReadyFuture(completed); }

QFuture<Result<ApiReply>> post(const QString &endpoint, const QCborMap &body)
{
    return BasicApiProvider::instance().jsonApi(endpoint, "POST", body, true);
}

QCborMap activeOnly() { return {{u"status"_s, 1}}; }

} // namespace

GlobalController::GlobalController(QObject *parent) : BaseController(parent)
{
    connect(&BasicApiProvider::instance(), &BasicApiProvider::forcedLogout, this, &GlobalController::localLogoutAction);
}

GlobalController &GlobalController::instance()
{
    // The controller is looked up, not created here, so registration has to come first; a call
    // before it ends the program through qFatal.
    GlobalController *controller = MainBinding::instance().find<GlobalController>();
    if (!controller)
        qFatal("GlobalController is used before the controllers were registered (registerControllers)");
    return *controller;
}

GlobalController *GlobalController::create(QQmlEngine *, QJSEngine *)
{
    GlobalController *session = &instance();
    // Without this the QML engine may take ownership of the object its factory returns and delete
    // it, while C++ callers still reach it through instance().
    QJSEngine::setObjectOwnership(session, QJSEngine::CppOwnership);
    return session;
}

void GlobalController::onInit() { fetchInitData(); }

void GlobalController::onReady() { Connectivity::instance().start(); }

void GlobalController::onClose() { Connectivity::instance().stop(); }

// ---- loads ----

QFuture<bool> GlobalController::fetchInitData()
{
    // The flag stays set when the load fails, and retryLoads reads it to decide how much to
    // repeat.
    setUserLoading(true);
    Catalogues::instance().setRecordsLoading(true);
    setStaffFetching(false);
    // Without a login there is no staff record to ask for: the version check is the whole load and
    // userLoading stays true.
    if (!CommonUtils::isLoggedIn())
        return checkMyVersion();
    return fetchUserData().then(this, [this](bool loaded) {
        // The result covers the whole chain, because fetchUserData ends with the result of
        // fetchBackgroundRecords. A failed business record or catalogue load therefore also leaves
        // userLoading set and the menu unprepared.
        if (loaded) {
            setUserLoading(false);
            emit prepareMenuRequested();
        } else {
            // A failure inside fetchUserData does not reach the loadEnded call in
            // fetchBackgroundRecords, so the catalogues are told here; after a later failure they
            // are told twice.
            Catalogues::instance().loadEnded(false);
        }
        return loaded;
    });
}

void GlobalController::retryLoads()
{
    if (m_userLoading)
        fetchInitData();
    else
        fetchBackgroundRecords();
}

QFuture<bool> GlobalController::fetchUserData()
{
    setStaffFetching(true);
    // The member's id is taken from the stored login token: its _id claim becomes the filter of
    // the query.
    const Result<QJsonObject> claims = CommonUtils::decodeToken();
    if (!claims) {
        ApiUtils::reportUnreadable(claims.error());
        return done(false);
    }
    const QCborMap document{{u"useModel"_s, u"AdminStaff"_s},
                            {u"useWhere"_s, QCborMap{{u"_id"_s, claims.value().value(u"_id"_s).toString()}}}};
    // The continuation returns a future of its own, so then() gives a nested one; unwrap()
    // flattens it into a future that finishes when the last inner load does.
    return post(u"common/getOne"_s, document)
        .then(this,
              [this](const Result<ApiReply> &reply) {
                  if (!reply)
                      return done(false);
                  Result<SingleStaffInfo> staff =
                      ApiUtils::apiSingleJsonHelper<SingleStaffInfo>(reply.value(), "SingleStaffInfo"_L1);
                  if (!staff) {
                      ApiUtils::reportUnreadable(staff.error());
                      return done(false);
                  }
                  // The record is stored before the signal, so handlers that read currentStaff see
                  // the new member, and before the background load, whose version step reads the
                  // access kind.
                  m_staff = std::move(staff).value();
                  emit currentStaffChanged();
                  setStaffFetching(false);
                  return fetchBackgroundRecords();
              })
        .unwrap();
}

QFuture<bool> GlobalController::fetchBackgroundRecords()
{
    // Set again here because retryLoads can enter at this point without passing through
    // fetchInitData.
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
                    ApiUtils::reportUnreadable(business.error());
                    return done(false);
                }
                m_businessInfo = std::move(business).value();
                emit businessInfoChanged();
                // A failed version check has been reported; the catalogues are needed all the same.
                return checkMyVersion().then(this, [](bool) { return Catalogues::instance().fetchRecords(); }).unwrap();
            })
        .unwrap()
        .then(this, [](bool loaded) {
            // Runs after a failure too, since the steps above answer false instead of breaking the
            // chain.
            Catalogues::instance().loadEnded(loaded);
            return loaded;
        });
}

// ---- version check ----

QFuture<bool> GlobalController::checkMyVersion()
{
    // False means that no usable reply came; a verdict that forces an update still counts as a
    // completed check. With this object as context, the continuation runs in its thread and is
    // dropped if it is destroyed.
    return BasicApiProvider::instance()
        .jsonApi(u"common/getSoftwareVersion"_s, "POST", QCborMap{}, false)
        .then(this, [this](const Result<ApiReply> &reply) {
            if (!reply)
                return false;
            applyVersion(reply.value().body.toObject());
            return true;
        });
}

void GlobalController::applyVersion(const QJsonObject &reply)
{
    m_softwareVersionData = reply;
    emit softwareVersionDataChanged();
    // The demo and registration links stay hidden whatever the reply says.
    if (m_demoAndRegistration) {
        m_demoAndRegistration = false;
        emit demoAndRegistrationChanged();
    }
    const QString installed = QStringLiteral(CURAVEL_VERSION);
    if (m_packageVersion != installed) {
        m_packageVersion = installed;
        emit packageVersionChanged();
    }

    // While no business record is held, the verdict gets nullopt, which it can tell apart from a
    // recorded but empty version.
    const VersionVerdict verdict =
        VersionVerdict::judge(reply.value(u"data"_s).toObject(), installed, CommonUtils::isLoggedIn(),
                              m_businessInfo ? std::optional(m_businessInfo->softVersion) : std::nullopt, accessKind());
    if (!verdict.specialMessage.isEmpty()) {
        m_warningQueue.append(QVariantMap{{u"message"_s, verdict.specialMessage}});
        emit warningQueueChanged();
    }
    // The forced update wins: when both flags are set, the release note is skipped. Neither timer
    // holds up the chain, so the check completes at once and the catalogues load meanwhile.
    if (verdict.forceUpdate) {
        QTimer::singleShot(UserDelays::ms(forcedUpdateDelayMs), this,
                           [] { AppNavigator::instance().offNamed(u"/app-update"_s, {}, updatePageTransitionMs); });
    } else if (verdict.showReleaseNote) {
        QTimer::singleShot(UserDelays::ms(releaseNoteDelayMs), this,
                           [this, verdict] { showReleaseNote(verdict.newestVersion, verdict.releaseNote); });
    }
}

void GlobalController::showReleaseNote(const QString &newestVersion, const QString &releaseNote)
{
    NoticeCenter::instance().showMessageDialog(u"Release Note: V"_s + newestVersion, releaseNote, u"Okay"_s, [this] {
        // The server records the version in the camp's configuration: the note is shown once per camp.
        ApiUtils::releaseNote({{u"softVersion"_s, m_packageVersion},
                               {u"countryCode"_s, m_businessInfo ? m_businessInfo->countryCode : QString()},
                               {u"businessContact"_s, m_businessInfo ? m_businessInfo->businessContact : QString()}});
    });
}

// ---- permissions ----

bool GlobalController::mayOpen(const QString &pageKey) const
{
    return !m_staff || AccessRule::mayOpen(m_staff->accessLevel.pageControls, pageKey);
}

bool GlobalController::mayDo(const QString &activityKey) const
{
    // An empty map stands in while no member is loaded. The rule then allows "add_data", whose key
    // is absent, but refuses an absent key outside the three record writes.
    return AccessRule::mayDo(m_staff ? m_staff->accessLevel.activityControls : QCborMap(), activityKey);
}

void GlobalController::showLimitedAccess() const
{
    NoticeCenter::instance().myMaterialBanner(u"Limited Access!"_s, u"warning"_s);
}

int GlobalController::accessKind() const { return m_staff ? int(m_staff->accessLevel.status) : 0; }

QCborArray GlobalController::ownPrescriberFilter() const
{
    // accessKind() falls back to 0 without a member, which differs from cabinKind, so m_staff is
    // known to be set where it is dereferenced.
    return accessKind() == cabinKind ? Catalogues::instance().prescriberFilterOf(m_staff->id) : QCborArray();
}

// ---- logout ----

void GlobalController::localLogoutAction(const QString &message)
{
    // Storage is erased before the dashboard is told and the route changes, so whatever these
    // start no longer finds the stored login.
    CommonUtils::eraseMyStorage();
    emit dashboardResetRequested();
    AppNavigator::instance().offAllNamed(QLatin1String(AppPages::splash));
    if (!message.isEmpty())
        QTimer::singleShot(UserDelays::ms(logoutMessageDelayMs), this,
                           [message] { NoticeCenter::instance().myMaterialBanner(message, u"error"_s); });
}

void GlobalController::serverLogoutAction()
{
    ConfirmRequest request;
    request.confirmLabel = u"Logout"_s;
    request.destructive = true;
    NoticeCenter::instance().confirm(request, [this] {
        post(u"entry/logOut"_s, {{u"skipMiddleWare"_s, true}}).then(this, [this](const Result<ApiReply> &reply) {
            // A failed logout keeps the user logged in; the server client has said why.
            if (reply)
                localLogoutAction(u"Logout Successfully"_s);
        });
    });
}

void GlobalController::removeFirstWarning()
{
    // removeFirst() must not be called on an empty list; returning here also avoids a change
    // signal when nothing changed.
    if (m_warningQueue.isEmpty())
        return;
    m_warningQueue.removeFirst();
    emit warningQueueChanged();
}

// ---- properties ----

void GlobalController::setUserLoading(bool loading)
{
    // Repeated calls with the same value are normal, for example when retryLoads starts over with
    // the flag still set, and they emit nothing.
    if (m_userLoading == loading)
        return;
    m_userLoading = loading;
    emit userLoadingChanged();
}

void GlobalController::setStaffFetching(bool fetching)
{
    if (m_staffFetching == fetching)
        return;
    m_staffFetching = fetching;
    emit staffFetchingChanged();
}

QVariantMap GlobalController::currentStaff() const { return m_staff ? toVariantMap(*m_staff) : QVariantMap(); }

QVariantMap GlobalController::businessInfo() const
{
    return m_businessInfo ? toVariantMap(*m_businessInfo) : QVariantMap();
}
