#pragma once

#include "forms/button_page_controller.h"
#include "forms/fields/form_model.h"

#include <QUrl>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <memory>

// Second step of registering a camp: its name, e-mail, address, state, country and a referral code.
// It needs the first step's contact number and country code (`args`); without them it closes.
class SignUpFormController : public ButtonPageController
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("A screen's controller is made by its route")
    Q_PROPERTY(FormModel *form READ form NOTIFY formChanged)
    Q_PROPERTY(QUrl logo READ logo CONSTANT)

public:
    using ButtonPageController::ButtonPageController;

    void onInit() override;

    FormModel *form() { return m_form.get(); }
    QUrl logo() const;
    const QVariantMap &args() const { return m_args; }

    // "SIGN UP".
    Q_INVOKABLE void submit();
    // "SIGN IN": the login page in place of everything.
    Q_INVOKABLE void signIn();

    void saveFormData();

signals:
    void formChanged();

private:
    QVariantMap m_args;
    std::unique_ptr<FormModel> m_form;
};
