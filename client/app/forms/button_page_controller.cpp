/*
 * Drives the face of a page's progress button around a server request. sendWithButtonState() sets
 * loading, then ends in success and the caller's callback or in the failed face, which
 * apiFailButtonWork() returns to idle by timer. Changes go through setButtonState(), which signals
 * only when the value differs.
 */
#include "forms/button_page_controller.h"

#include "network/basic_api_provider.h"
#include "notices/user_delays.h"

#include <QHash>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace {

constexpr int failedButtonMs = 2000;

} // namespace

void ButtonPageController::setButtonState(int state)
{
    if (m_buttonState == state)
        return;
    m_buttonState = state;
    emit buttonStateChanged();
}

void ButtonPageController::prepareButtonState(const QString &state)
{
    static const QHash<QString, int> states{{u"idle"_s, ButtonState::Idle},
                                            {u"loading"_s, ButtonState::Loading},
                                            {u"success"_s, ButtonState::Success},
                                            {u"fail"_s, ButtonState::Fail}};
    // The match is exact, so "Loading" with a capital leaves the face as it was.
    if (const auto found = states.constFind(state); found != states.cend())
        setButtonState(*found);
}

void ButtonPageController::apiFailButtonWork()
{
    setButtonState(ButtonState::Fail);
    QTimer::singleShot(UserDelays::ms(failedButtonMs), this, [this] {
        // A new request may have started meanwhile; its face stays.
        if (m_buttonState == ButtonState::Fail)
            setButtonState(ButtonState::Idle);
    });
}

void ButtonPageController::sendWithButtonState(const QString &endpoint, const QCborMap &body,
                                               const std::function<void(const QJsonObject &reply)> &onSuccess)
{
    prepareButtonState(u"loading"_s);
    // The page is the continuation's context, so a reply arriving after its destruction runs
    // nothing. onSuccess is copied because the caller's reference may have ended by then.
    BasicApiProvider::instance()
        .jsonApi(endpoint, "POST", body, false)
        .then(this, [this, onSuccess](const Result<ApiReply> &reply) {
            // The server client has shown why it failed (or ended the session).
            if (!reply) {
                apiFailButtonWork();
                return;
            }
            prepareButtonState(u"success"_s);
            // A body that is not a JSON object reaches the callback as an empty object.
            onSuccess(reply.value().body.toObject());
        });
}
