/*
 * Collects the three credentials, sends them to the sign-in endpoint and enters the dashboard on
 * success. submit() validates the form and hands over to saveFormData(); demoCredentials() fills
 * the same form and takes the same path. The embedded camp server chooser works on its own and
 * reports back through its chosen() signal, which is shown as a banner.
 */
#include "screens/login/login_controller.h"

#include "forms/dynamic_utils.h"
#include "navigation/app_navigator.h"
#include "navigation/route_paths.h"
#include "network/basic_api_provider.h"
#include "notices/notice_center.h"
#include "session/session.h"
#include "storage/common_utils.h"
#include "theme/my_device_info.h"

using namespace Qt::StringLiterals;
using namespace FormValidators;

// The contact has to be exactly ten characters long, as both limits are 10: nine or eleven fail
// validation.
LoginController::LoginController(QObject *parent)
    : ButtonPageController(parent),
      m_form({
          {.name = u"regContact"_s,
           .label = u"Master Contact"_s,
           .hint = u"9876543210"_s,
           .keyboard = FormField::Number,
           .digitsOnly = true,
           .validators = {numeric(), minLength(10), maxLength(10)}},
          {.name = u"loginUserName"_s, .label = u"User Name"_s, .hint = u"9876543210"_s, .validators = {minLength(2)}},
          {.name = u"loginPassword"_s,
           .label = u"Password"_s,
           .hint = u"******"_s,
           .kind = FormField::Password,
           .validators = {required()}},
      })
{
    connect(&m_campServer, &CampServerController::chosen, this,
            [](const QString &message) { NoticeCenter::instance().myMaterialBanner(message, u"success"_s); });
    connect(&BasicApiProvider::instance(), &BasicApiProvider::settingsChanged, this,
            &LoginController::serverToChooseChanged);
}

bool LoginController::serverToChoose() const
{
    const Result<AppSettings> &settings = BasicApiProvider::instance().settings();
    // Settings that could not be read give false, so a read error does not count as "no server
    // chosen".
    return settings && !settings.value().serverChosen;
}

QUrl LoginController::logo() const { return DynamicUtils::themeLogo(); }

void LoginController::togglePasswordHidden()
{
    m_passwordHidden = !m_passwordHidden;
    emit passwordHiddenChanged();
}

void LoginController::submit()
{
    DynamicUtils::outerPageValidation(m_form, [this] { saveFormData(); });
}

void LoginController::demoCredentials()
{
    const Result<AppSettings> &settings = BasicApiProvider::instance().settings();
    // On unreadable settings the error is shown and the fields keep what they hold.
    if (!settings) {
        NoticeCenter::instance().myMaterialBanner(settings.error(), u"error"_s);
        return;
    }
    m_form.field(u"regContact"_s)->edit(settings.value().demoContact);
    m_form.field(u"loginUserName"_s)->edit(settings.value().demoUser);
    m_form.field(u"loginPassword"_s)->edit(settings.value().demoPassword);
    submit();
}

void LoginController::openSignUp() { AppNavigator::instance().toNamed(RoutePath::signUpInit); }

void LoginController::saveFormData()
{
    QCborMap body{{u"deviceInfo"_s, MyDeviceInfo::initPlatformState()},
                  {u"loginType"_s, u"Admin"_s},
                  {u"countryCode"_s, u"91"_s}};
    // The form's values are added under their field names, so renaming a field in the constructor
    // also renames the key sent to the server.
    const QCborMap values = m_form.values();
    for (auto it = values.begin(); it != values.end(); ++it)
        body.insert(it.key(), it.value());
    sendWithButtonState(u"entry/signIn"_s, body, [](const QJsonObject &reply) {
        // The token is stored before the session starts loading, so that the load can already use
        // it. The dashboard opens without waiting for the session's data.
        CommonUtils::setMyStorage(u"token"_s, CommonUtils::jsonToText(reply.value(u"data"_s)));
        Session::instance().fetchInitData();
        AppNavigator::instance().offAllNamed(RoutePath::dashboard);
    });
}
