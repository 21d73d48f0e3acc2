#pragma once

#include "navigation/base_controller.h"
#include "theme/project_constants.h"

#include <QCborMap>
#include <QJsonObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <functional>

// The controller of a page with one progress button (login, sign-up): the button's face belongs to
// the page, so one page's request never shows on another page's button. A page opens idle.
class ButtonPageController : public BaseController
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("A screen's controller is made by its route")
    Q_PROPERTY(int buttonState READ buttonState NOTIFY buttonStateChanged)

public:
    using BaseController::BaseController;

    int buttonState() const { return m_buttonState; }
    void setButtonState(int state);
    // "loading", "success", "fail" or "idle"; any other text changes nothing.
    Q_INVOKABLE void prepareButtonState(const QString &state);
    // The failed face for 2 seconds, then idle.
    Q_INVOKABLE void apiFailButtonWork();

    // Sends one of the pages' unauthenticated requests with the button's faces: loading while it
    // runs, then success and `onSuccess` with the reply body, or the failed face. Nothing runs for a
    // page that has gone meanwhile.
    void sendWithButtonState(const QString &endpoint, const QCborMap &body,
                             const std::function<void(const QJsonObject &reply)> &onSuccess);

signals:
    void buttonStateChanged();

private:
    int m_buttonState = ButtonState::Idle;
};
