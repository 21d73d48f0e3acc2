#pragma once

#include <QString>

#include <functional>

// Checks of one field's text: each gives the message to show, or an empty text when the value passes.
namespace FormValidators {

using Validator = std::function<QString(const QString &value)>;

Validator required();
Validator minLength(int length);
Validator maxLength(int length);
// Digits only (an empty value is refused too).
Validator numeric();
Validator email();
// A whole number from `min` to `max`; the message names the value as `what` ("Age", "Days").
Validator wholeNumberBetween(int min, int max, const QString &what = QStringLiteral("Value"));

} // namespace FormValidators
