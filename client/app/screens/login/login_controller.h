#pragma once

#include "forms/button_page_controller.h"
#include "forms/fields/form_model.h"
#include "screens/login/camp_server_controller.h"

#include <QUrl>
#include <QtQml/qqmlregistration.h>

// The login page: the camp's master contact, a user name and a password. A successful login keeps
// the token, starts loading the session and opens the dashboard in place of everything before it.
// "Change Camp Server" picks the server (and opens by itself while none was ever picked).
class LoginController : public ButtonPageController
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("A screen's controller is made by its route")
    Q_PROPERTY(FormModel *form READ form CONSTANT)
    Q_PROPERTY(bool passwordHidden READ passwordHidden NOTIFY passwordHiddenChanged)
    Q_PROPERTY(QUrl logo READ logo CONSTANT)
    Q_PROPERTY(CampServerController *campServer READ campServer CONSTANT)
    Q_PROPERTY(bool serverToChoose READ serverToChoose NOTIFY serverToChooseChanged)

public:
    explicit LoginController(QObject *parent = nullptr);

    FormModel *form() { return &m_form; }
    bool passwordHidden() const { return m_passwordHidden; }
    QUrl logo() const;
    CampServerController *campServer() { return &m_campServer; }
    // No file or variable names the camp server yet.
    bool serverToChoose() const;

    Q_INVOKABLE void togglePasswordHidden();
    // "Sign In": checks the form and signs in when every field is valid.
    Q_INVOKABLE void submit();
    // Fills the form with the installation's demo login, as if typed, and submits it.
    Q_INVOKABLE void demoCredentials();
    // "Register Your Camp?": the first sign-up step, on top of this page.
    Q_INVOKABLE void openSignUp();

    void saveFormData();

signals:
    void passwordHiddenChanged();
    void serverToChooseChanged();

private:
    FormModel m_form;
    CampServerController m_campServer;
    bool m_passwordHidden = true;
};
