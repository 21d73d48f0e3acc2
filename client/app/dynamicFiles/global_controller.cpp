/*
 * Loads and holds what the whole session shares: the staff record, the business record, the
 * catalogues, the medicine lists and the version state. For a logged-in user the loads run as a
 * chain, staff, business, version check, catalogues, medicines, each step starting the next and
 * passing back whether the load completed. Later steps read members that earlier ones stored, so
 * the order matters. Logged out, only the version check runs. The rest is small state for the
 * pages, such as button faces, permissions and warnings, and the logout.
 */
#include "dynamicFiles/global_controller.h"

#include "dataModels/patient_records.h"
#include "dynamicFiles/access_rule.h"
#include "dynamicFiles/connectivity.h"
#include "dynamicFiles/main_binding.h"
#include "dynamicFiles/session_choices.h"
#include "dynamicFiles/version_check.h"
#include "lockedFiles/api_service.h"
#include "lockedFiles/api_utils.h"
#include "lockedFiles/common_utils.h"
#include "lockedFiles/notice_center.h"
#include "lockedFiles/user_delays.h"
#include "routes/app_navigator.h"
#include "routes/app_pages.h"

#include <QDebug>
#include <QJSEngine>

using namespace Qt::StringLiterals;

namespace {

// Milliseconds. The delays given to timers pass through UserDelays::ms first; the page transition
// goes to the navigator as it is.
constexpr int logoutMessageDelayMs = 1500;
constexpr int failedButtonMs = 2000;
constexpr int forcedUpdateDelayMs = 10000;
constexpr int releaseNoteDelayMs = 6000;
constexpr int updatePageTransitionMs = 1000;

// The access-level kind of cabin accounts.
constexpr qint64 cabinKind = 3;

// Lets an early exit return the same future type as the continuations that start another request.
QFuture<bool> done(bool completed) { return QtFuture::makeReadyFuture(completed); }

QFuture<Result<ApiReply>> post(const QString &endpoint, const QJsonObject &body)
{
    return BasicApiProvider::instance().jsonApi(endpoint, "POST", body, true);
}

// The filter {"status": 1}, shared by the business, catalogue and medicine queries.
QJsonObject activeOnly() { return {{u"status"_s, 1}}; }

} // namespace

GlobalController::GlobalController(QObject *parent) : BaseController(parent)
{
    connect(&BasicApiProvider::instance(), &BasicApiProvider::uploadProgressChanged, this,
            &GlobalController::uploadProgressChanged);
    // A forced logout takes the local path straight away, without the confirmation or the logout
    // request of serverLogoutAction.
    connect(&BasicApiProvider::instance(), &BasicApiProvider::forcedLogout, this, &GlobalController::localLogoutAction);
}

GlobalController &GlobalController::instance()
{
    // Looked up on each call instead of being cached. qFatal ends the program, so callers never
    // get a reference to a missing controller.
    GlobalController *controller = MainBinding::instance().find<GlobalController>();
    if (!controller)
        qFatal("GlobalController is used before the controllers were registered (registerControllers)");
    return *controller;
}

GlobalController *GlobalController::create(QQmlEngine *, QJSEngine *)
{
    GlobalController *session = &instance();
    // The controller belongs to the C++ side; without this the QML engine could take ownership of
    // it and delete it.
    QJSEngine::setObjectOwnership(session, QJSEngine::CppOwnership);
    return session;
}

void GlobalController::onInit() { fetchInitData(); }

void GlobalController::onReady() { Connectivity::instance().start(); }

void GlobalController::onClose() { Connectivity::instance().stop(); }

// ---- loads ----

QFuture<bool> GlobalController::fetchInitData()
{
    setUserLoading(true);
    setRecordsLoading(true);
    setStaffFetching(false);
    // Without a login there is no staff record to ask for, so the result is that of the version
    // check alone.
    if (!CommonUtils::isLoggedIn())
        return checkMyVersion();
    return fetchUserData().then(this, [this](bool loaded) {
        // This runs after the whole chain, medicines included, so the menu is requested only when
        // everything it may draw on has been loaded.
        if (loaded) {
            setUserLoading(false);
            emit prepareMenuRequested();
        }
        return loaded;
    });
}

QFuture<bool> GlobalController::fetchUserData()
{
    setStaffFetching(true);
    // The staff id comes from the stored token's claims, so a token that cannot be decoded ends
    // the load before a request is sent.
    const Result<QJsonObject> claims = CommonUtils::decodeToken();
    if (!claims) {
        reportUnreadable(claims.error());
        return done(false);
    }
    const QJsonObject document{{u"useModel"_s, u"AdminStaff"_s},
                               {u"useWhere"_s, QJsonObject{{u"_id"_s, claims.value().value(u"_id"_s)}}}};
    // The continuation itself returns a future, and unwrap() flattens the nested result to one
    // QFuture<bool>. Passing this as context runs it on the controller's thread and cancels it if
    // the controller is destroyed first.
    return post(u"common/getOne"_s, document)
        .then(this,
              [this](const Result<ApiReply> &reply) {
                  // A failed request ends the chain with false and no banner from here; only a
                  // reply that cannot be read is reported by this method.
                  if (!reply)
                      return done(false);
                  Result<SingleStaffInfo> staff =
                      ApiUtils::apiSingleJsonHelper<SingleStaffInfo>(reply.value(), "SingleStaffInfo"_L1);
                  if (!staff) {
                      reportUnreadable(staff.error());
                      return done(false);
                  }
                  // Stored before the next step starts: the version check takes the access kind
                  // from it, and fetchRecords the cabin account's id.
                  m_staff = std::move(staff).value();
                  emit currentStaffChanged();
                  setStaffFetching(false);
                  return fetchBackgroundRecords();
              })
        .unwrap();
}

QFuture<bool> GlobalController::fetchBackgroundRecords()
{
    // Raised here as well as in fetchInitData, so the flag is also right when this step is run
    // alone; the setter ignores a repeated value.
    setRecordsLoading(true);
    const QJsonObject document{
        {u"useModel"_s, u"BusinessInfo"_s}, {u"useWhere"_s, activeOnly()}, {u"useMessage"_s, u"Business Info"_s}};
    return post(u"common/getOne"_s, document)
        .then(this,
              [this](const Result<ApiReply> &reply) {
                  if (!reply)
                      return done(false);
                  Result<BusinessInfo> business =
                      ApiUtils::apiSingleJsonHelper<BusinessInfo>(reply.value(), "BusinessInfo"_L1);
                  if (!business) {
                      reportUnreadable(business.error());
                      return done(false);
                  }
                  // Has to be in place before checkMyVersion(), whose verdict compares against
                  // softVersion from this record.
                  m_businessInfo = std::move(business).value();
                  emit businessInfoChanged();
                  // A failed version check has been reported; the catalogues are needed all the same.
                  return checkMyVersion().then(this, [this](bool) { return fetchRecords(); }).unwrap();
              })
        .unwrap()
        .then(this, [this](bool loaded) {
            // fetchRecords has already lowered the flag on success, so after a full chain this
            // call changes nothing.
            if (loaded)
                setRecordsLoading(false);
            return loaded;
        });
}

QFuture<bool> GlobalController::fetchRecords()
{
    setRecordsLoading(true);
    const auto query = [](const QString &model, const QString &sort) {
        return QJsonObject{{u"useModel"_s, model}, {u"useWhere"_s, activeOnly()}, {u"useSort"_s, sort}};
    };
    // One request carries three queries, and the reply is read into Doctor, DistanceCategory and
    // Prescriber in the same order.
    const QJsonObject document{
        {u"useData"_s,
         QJsonArray{query(u"Doctor"_s, u"doctorName"_s), query(u"DistanceCategory"_s, u"distanceCategory"_s),
                    query(u"Prescriber"_s, u"prescriberName"_s)}}};
    return post(u"common/getMultipleAll"_s, document)
        .then(this,
              [this](const Result<ApiReply> &reply) {
                  if (!reply)
                      return done(false);
                  auto lists = ApiUtils::apiMultipleJsonHelper<Doctor, DistanceCategory, Prescriber>(reply.value());
                  if (!lists) {
                      reportUnreadable(lists.error());
                      return done(false);
                  }
                  auto [doctors, categories, prescribers] = std::move(lists).value();
                  // The old lists are replaced only once the new reply has been read, so a failed
                  // reload leaves the earlier catalogues in place.
                  m_doctorChoices.clear();
                  for (const Doctor &doctor : doctors)
                      m_doctorChoices.append(SessionChoices::doctorChoice(doctor));
                  m_distanceCategories = std::move(categories);
                  m_prescribers = std::move(prescribers);
                  m_prescriberChoices.clear();
                  m_ownPrescriberFilter = {};
                  // A cabin account works only with the prescribers seated in its cabin.
                  const bool cabin = m_staff && m_staff->accessLevel.status == cabinKind;
                  // Fills the choices for everyone and the filter for cabin accounts only. With
                  // staff id "s1" of kind 3, and prescribers p1 seated at "s1" and p2 at "s2",
                  // both become choices and the filter is [{"prescribedBy": "p1"}]. For other
                  // kinds the filter stays empty.
                  for (const Prescriber &prescriber : std::as_const(m_prescribers)) {
                      m_prescriberChoices.append(SessionChoices::prescriberChoice(prescriber));
                      if (cabin && prescriber.cabinNumber.id == m_staff->id)
                          m_ownPrescriberFilter.append(QJsonObject{{u"prescribedBy"_s, prescriber.id}});
                  }
                  emit cataloguesChanged();
                  return fetchMedicineData();
              })
        .unwrap()
        .then(this, [this](bool loaded) {
            if (loaded)
                setRecordsLoading(false);
            return loaded;
        });
}

QFuture<bool> GlobalController::fetchMedicineData()
{
    // Without a page size the server sends the whole catalogue.
    const QJsonObject document{
        {u"useModel"_s, u"MedicineInfo"_s}, {u"useWhere"_s, activeOnly()}, {u"useSort"_s, u"valueName"_s}};
    return post(u"common/getAll"_s, document).then(this, [this](const Result<ApiReply> &reply) {
        if (!reply)
            return false;
        const Result<QList<MedicineInfo>> medicines =
            ApiUtils::apiJsonHelper<MedicineInfo>(reply.value(), "MedicineInfo"_L1);
        if (!medicines) {
            reportUnreadable(medicines.error());
            return false;
        }
        // Cleared after the reply has been read, as with the catalogues, so a failed load keeps
        // the previous lists.
        m_cabinMedicineChoices.clear();
        m_cabinPosologyChoices.clear();
        m_cabinPosologyItems.clear();
        m_sachitPosologyItems.clear();
        m_vialRepetitionItems.clear();
        // Sorts one catalogue into five lists by valueType. Cabin posologies go into two of them,
        // as choices and as items; a record of another type is skipped. Appending keeps the order
        // of the reply, which was asked for by valueName.
        for (const MedicineInfo &medicine : medicines.value()) {
            if (medicine.valueType == "CABIN MEDICINE"_L1) {
                m_cabinMedicineChoices.append(SessionChoices::medicineChoice(medicine));
            } else if (medicine.valueType == "CABIN POSOLOGY"_L1) {
                m_cabinPosologyChoices.append(SessionChoices::medicineChoice(medicine));
                m_cabinPosologyItems.append(SessionChoices::medicineItem(medicine));
            } else if (medicine.valueType == "SACHIT POSOLOGY"_L1) {
                m_sachitPosologyItems.append(SessionChoices::medicineItem(medicine));
            } else if (medicine.valueType == "VIAL REPETITION"_L1) {
                m_vialRepetitionItems.append(SessionChoices::medicineItem(medicine));
            }
        }
        emit medicinesChanged();
        return true;
    });
}

// ---- version check ----

QFuture<bool> GlobalController::checkMyVersion()
{
    // True means that a reply came, whatever the verdict on it; false means that the request
    // failed.
    return BasicApiProvider::instance()
        .jsonApi(u"common/getSoftwareVersion"_s, "POST", QJsonObject{}, false)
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

    // As long as no business record has been loaded the camp's version is passed as nullopt, and
    // without a staff record the access kind is 0.
    const VersionVerdict verdict =
        VersionVerdict::judge(reply.value(u"data"_s).toObject(), installed, CommonUtils::isLoggedIn(),
                              m_businessInfo ? std::optional(m_businessInfo->softVersion) : std::nullopt, accessKind());
    if (!verdict.specialMessage.isEmpty()) {
        // Warnings are queued, not shown from here; removeFirstWarning takes them off from the
        // front, oldest first.
        m_warningQueue.append(QVariantMap{{u"message"_s, verdict.specialMessage}});
        emit warningQueueChanged();
    }
    // A forced update takes precedence: when both flags are set, only the move to the update page
    // is scheduled and the release note is left out.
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
    // Without a staff record every page may be opened, whereas mayDo leaves the answer to
    // AccessRule by giving it an empty map.
    return !m_staff || AccessRule::mayOpen(m_staff->accessLevel.pageControls, pageKey);
}

bool GlobalController::mayDo(const QString &activityKey) const
{
    return AccessRule::mayDo(m_staff ? m_staff->accessLevel.activityControls : QCborMap(), activityKey);
}

void GlobalController::showLimitedAccess() const
{
    NoticeCenter::instance().myMaterialBanner(u"Limited Access!"_s, u"warning"_s);
}

// 0 stands for no staff record; cabinKind is the value that fetchRecords looks for.
int GlobalController::accessKind() const { return m_staff ? int(m_staff->accessLevel.status) : 0; }

// ---- logout ----

void GlobalController::localLogoutAction(const QString &message)
{
    // The stored data is erased before the splash page replaces the page stack, so that page
    // starts without it.
    CommonUtils::eraseMyStorage();
    setButtonState(ButtonState::Idle);
    emit dashboardResetRequested();
    AppNavigator::instance().offAllNamed(QLatin1String(AppPages::splash));
    // The banner is delayed so that it appears after the change to the splash page; an empty
    // message shows none.
    if (!message.isEmpty())
        QTimer::singleShot(UserDelays::ms(logoutMessageDelayMs), this,
                           [message] { NoticeCenter::instance().myMaterialBanner(message, u"error"_s); });
}

void GlobalController::serverLogoutAction()
{
    ConfirmRequest request;
    request.confirmLabel = u"Logout"_s;
    request.destructive = true;
    // Nothing is sent until the user confirms, and the local logout follows only a successful
    // reply.
    NoticeCenter::instance().confirm(request, [this] {
        post(u"entry/logOut"_s, {{u"skipMiddleWare"_s, true}}).then(this, [this](const Result<ApiReply> &reply) {
            // A failed logout keeps the user logged in; the server client has said why.
            if (reply)
                localLogoutAction(u"Logout Successfully"_s);
        });
    });
}

// ---- button state and small state ----

void GlobalController::prepareButtonState(const QString &state)
{
    static const QHash<QString, int> states{{u"idle"_s, ButtonState::Idle},
                                            {u"loading"_s, ButtonState::Loading},
                                            {u"success"_s, ButtonState::Success},
                                            {u"fail"_s, ButtonState::Fail}};
    // A name outside the table leaves the button as it is.
    if (const auto found = states.constFind(state); found != states.cend())
        setButtonState(*found);
}

void GlobalController::apiFailButtonWork()
{
    // Shows the failed face at once and puts the button back to idle after failedButtonMs, so
    // callers need no reset of their own.
    setButtonState(ButtonState::Fail);
    QTimer::singleShot(UserDelays::ms(failedButtonMs), this, [this] {
        // A new request may have started meanwhile; its face stays.
        if (m_buttonState == ButtonState::Fail)
            setButtonState(ButtonState::Idle);
    });
}

void GlobalController::removeFirstWarning()
{
    if (m_warningQueue.isEmpty())
        return;
    m_warningQueue.removeFirst();
    emit warningQueueChanged();
}

void GlobalController::renewFormKey()
{
    // Counting up gives a value that differs from the last one, so each call is seen as a change.
    ++m_formKey;
    emit formKeyChanged();
}

void GlobalController::reportUnreadable(const QString &error)
{
    // The log line and the banner carry the same error text, so a user's report can be matched
    // with the log.
    qWarning().noquote() << "Session load stopped:" << error;
    NoticeCenter::instance().myMaterialBanner(u"The server's reply could not be read: "_s + error, u"error"_s);
}

// ---- properties ----

void GlobalController::setBusy(bool busy)
{
    // This setter and those below emit only on a real change, which lets the load steps set their
    // flags repeatedly without extra notifications.
    if (m_busy == busy)
        return;
    m_busy = busy;
    emit busyChanged();
}

// Not stored here: the value is read from the provider, whose change signal the constructor passes
// on.
double GlobalController::uploadProgress() const { return BasicApiProvider::instance().uploadProgress(); }

void GlobalController::setButtonState(int state)
{
    if (m_buttonState == state)
        return;
    m_buttonState = state;
    emit buttonStateChanged();
}

void GlobalController::setUserLoading(bool loading)
{
    if (m_userLoading == loading)
        return;
    m_userLoading = loading;
    emit userLoadingChanged();
}

void GlobalController::setRecordsLoading(bool loading)
{
    if (m_recordsLoading == loading)
        return;
    m_recordsLoading = loading;
    emit recordsLoadingChanged();
}

void GlobalController::setStaffFetching(bool fetching)
{
    if (m_staffFetching == fetching)
        return;
    m_staffFetching = fetching;
    emit staffFetchingChanged();
}

// An empty map until the staff record has been loaded, so a view can bind to it from the start.
QVariantMap GlobalController::currentStaff() const { return m_staff ? toVariantMap(*m_staff) : QVariantMap(); }

QVariantMap GlobalController::businessInfo() const
{
    return m_businessInfo ? toVariantMap(*m_businessInfo) : QVariantMap();
}

QVariantList GlobalController::distanceCategories() const
{
    // Built anew from the stored records on each read; changing the returned list does not affect
    // the catalogue.
    QVariantList list;
    for (const DistanceCategory &category : m_distanceCategories)
        list.append(toVariantMap(category));
    return list;
}

QVariantList GlobalController::prescribers() const
{
    QVariantList list;
    for (const Prescriber &prescriber : m_prescribers)
        list.append(toVariantMap(prescriber));
    return list;
}

QVariantList GlobalController::stateChoices() const { return SessionChoices::stateChoices(); }

QVariantList GlobalController::favourOfChoices() const { return SessionChoices::favourOfChoices(); }

QVariantList GlobalController::languageChoices() const { return SessionChoices::languageChoices(); }

QVariantList GlobalController::medicineTypeChoices() const { return SessionChoices::medicineTypeChoices(); }
