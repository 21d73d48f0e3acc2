#pragma once

#include "forms/button_page_controller.h"
#include "forms/fields/form_model.h"

#include <QUrl>
#include <QtQml/qqmlregistration.h>

// First step of registering a camp: its master contact number. The server answers with an OTP id,
// kept in the login store, and the second step opens in place of everything before it.
class SignUpInitController : public ButtonPageController
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("A screen's controller is made by its route")
    Q_PROPERTY(FormModel *form READ form CONSTANT)
    Q_PROPERTY(QUrl logo READ logo CONSTANT)

public:
    explicit SignUpInitController(QObject *parent = nullptr);

    FormModel *form() { return &m_form; }
    QUrl logo() const;

    // "Proceed".
    Q_INVOKABLE void submit();
    // "SIGN IN": back to the login page beneath.
    Q_INVOKABLE void signIn();

    void saveFormData();

private:
    FormModel m_form;
};
