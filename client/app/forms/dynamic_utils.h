#pragma once

#include <QString>
#include <QUrl>

#include <functional>

class FormModel;

// Steps shared by the pages that carry their own form (login, sign-up, prescriptions).
namespace DynamicUtils {

// The submit action of such a page: checks every field of `form` (the view brings the first invalid
// one into sight) and runs `saveFormData` only when all are valid. The view takes the keyboard focus
// away before it calls this. Returns whether the form was saved.
bool outerPageValidation(FormModel &form, const std::function<void()> &saveFormData);

// The logo of the stored theme.
QUrl themeLogo();

} // namespace DynamicUtils
