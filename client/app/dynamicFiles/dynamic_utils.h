#pragma once

#include <QJsonObject>
#include <QString>
#include <QUrl>

#include <functional>

class FormModel;
class QObject;

// Steps shared by the pages that carry their own form (login, sign-up, prescriptions).
namespace DynamicUtils {

// The submit action of such a page: checks every field of `form` (the view brings the first invalid
// one into sight) and runs `saveFormData` only when all are valid. The view takes the keyboard focus
// away before it calls this. Returns whether the form was saved.
bool outerPageValidation(FormModel &form, const std::function<void()> &saveFormData);

// The logo of the stored theme.
QUrl themeLogo();

// A page with a progress button opens with the button idle, whatever the page before it left.
void resetButtonState();

// Sends one of the pages' unauthenticated requests with the progress button's faces: loading while it
// runs, then success and `onSuccess` with the reply body, or the failed face for 2 seconds. `page` is
// the page's controller: nothing runs for a page that has gone meanwhile.
void sendWithButtonState(QObject *page, const QString &endpoint, const QJsonObject &body,
                         const std::function<void(const QJsonObject &reply)> &onSuccess);

} // namespace DynamicUtils
