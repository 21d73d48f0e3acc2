#include "screens/signUpForm/sign_up_form_controller.h"

#include "catalogues/session_choices.h"
#include "forms/dynamic_utils.h"
#include "navigation/app_navigator.h"
#include "navigation/route_paths.h"
#include "notices/notice_center.h"
#include "storage/common_utils.h"

#include <QTimer>

using namespace Qt::StringLiterals;
using namespace FormValidators;

void SignUpFormController::onInit()
{
    m_args = AppNavigator::instance().arguments();
    if (m_args.isEmpty()) {
        // Opened without the first step: leave at once (to the login page when nothing lies beneath).
        QTimer::singleShot(0, this, [] {
            if (!AppNavigator::instance().back())
                AppNavigator::instance().offAllNamed(RoutePath::login);
        });
    }
    const bool india = m_args.value(u"countryCode"_s).toString() == "91"_L1;
    const FormField::Definition state = india ? FormField::Definition{.name = u"businessState"_s,
                                                                      .label = u"State"_s,
                                                                      .kind = FormField::Choice,
                                                                      .choices = SessionChoices::stateNames(),
                                                                      .validators = {required()}}
                                              : FormField::Definition{.name = u"businessState"_s,
                                                                      .label = u"Camp State"_s,
                                                                      .capitalizeWords = true,
                                                                      .validators = {required()}};
    m_form = std::make_unique<FormModel>(QList<FormField::Definition>{
        {.name = u"businessName"_s, .label = u"Camp Name"_s, .capitalizeWords = true, .validators = {required()}},
        {.name = u"businessEmail"_s,
         .label = u"Camp Email-Id"_s,
         .hint = u"camp@example.org"_s,
         .keyboard = FormField::Email,
         .validators = {email()}},
        {.name = u"businessAddress"_s, .label = u"Camp Address"_s, .capitalizeWords = true, .validators = {required()}},
        state,
        {.name = u"businessCountry"_s,
         .label = u"Camp Country"_s,
         .value = india ? u"India"_s : QString(),
         .validators = {required()}},
        {.name = u"referralCode"_s, .label = u"Referral Code"_s, .capitalizeWords = true},
    });
    emit formChanged();
}

QUrl SignUpFormController::logo() const { return DynamicUtils::themeLogo(); }

void SignUpFormController::submit()
{
    DynamicUtils::outerPageValidation(*m_form, [this] { saveFormData(); });
}

void SignUpFormController::signIn() { AppNavigator::instance().offAllNamed(RoutePath::login); }

void SignUpFormController::saveFormData()
{
    QCborMap body{{u"otpId"_s, CommonUtils::getMyStorage(u"otpId"_s).toString()}};
    const auto add = [&body](const QCborMap &values) {
        for (auto it = values.begin(); it != values.end(); ++it)
            body.insert(it.key(), it.value());
    };
    add(m_form->values());
    add(QCborMap::fromVariantMap(m_args));
    sendWithButtonState(u"entry/signUp"_s, body, [](const QJsonObject &reply) {
        NoticeCenter::instance().myMaterialBanner(reply.toVariantMap(), u"success"_s);
        AppNavigator::instance().offAllNamed(RoutePath::login);
    });
}
