#include "screens/signUpInit/sign_up_init_controller.h"

#include "forms/dynamic_utils.h"
#include "navigation/app_navigator.h"
#include "navigation/route_paths.h"
#include "storage/common_utils.h"

using namespace Qt::StringLiterals;
using namespace FormValidators;

SignUpInitController::SignUpInitController(QObject *parent)
    : ButtonPageController(parent),
      m_form({
          {.name = u"regContact"_s,
           .label = u"Register Master Contact"_s,
           .hint = u"9876543210"_s,
           .keyboard = FormField::Number,
           .digitsOnly = true,
           .validators = {numeric(), minLength(10), maxLength(10)}},
      })
{}

QUrl SignUpInitController::logo() const { return DynamicUtils::themeLogo(); }

void SignUpInitController::submit()
{
    DynamicUtils::outerPageValidation(m_form, [this] { saveFormData(); });
}

void SignUpInitController::signIn() { AppNavigator::instance().back(); }

void SignUpInitController::saveFormData()
{
    const QCborMap body{{u"countryCode"_s, u"91"_s}, {u"regContact"_s, m_form.field(u"regContact"_s)->value()}};
    sendWithButtonState(u"entry/createOtp"_s, body, [body](const QJsonObject &reply) {
        const QJsonValue otpId = reply.value(u"data"_s).toObject().value(u"_id"_s);
        CommonUtils::setMyStorage(u"otpId"_s, CommonUtils::jsonToText(otpId));
        AppNavigator::instance().offAllNamed(RoutePath::signUpForm, body.toVariantMap());
    });
}
