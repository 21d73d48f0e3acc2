#include "forms/fields/form_validators.h"

#include <QRegularExpression>

namespace FormValidators {

Validator required()
{
    return [](const QString &value) {
        return value.trimmed().isEmpty() ? QStringLiteral("This field cannot be empty.") : QString();
    };
}

Validator minLength(int length)
{
    return [length](const QString &value) {
        return value.size() < length
            ? QStringLiteral("Value must have a length greater than or equal to %1").arg(length)
            : QString();
    };
}

Validator maxLength(int length)
{
    return [length](const QString &value) {
        return value.size() > length ? QStringLiteral("Value must have a length less than or equal to %1").arg(length)
                                     : QString();
    };
}

Validator numeric()
{
    return [](const QString &value) {
        static const QRegularExpression digits(QStringLiteral("^[0-9]+$"));
        return digits.match(value).hasMatch() ? QString() : QStringLiteral("Value must be numeric.");
    };
}

Validator email()
{
    return [](const QString &value) {
        // One "@", something before it, a dotted domain after it, no spaces.
        static const QRegularExpression address(QStringLiteral(R"(^[^@\s]+@[^@\s.]+(\.[^@\s.]+)+$)"));
        return address.match(value.trimmed()).hasMatch() ? QString() : QStringLiteral("Enter a valid e-mail address.");
    };
}

Validator wholeNumberBetween(int min, int max, const QString &what)
{
    return [min, max, what](const QString &value) {
        bool number = false;
        const int whole = value.trimmed().toInt(&number);
        return number && whole >= min && whole <= max
            ? QString()
            : QStringLiteral("%1 must be a whole number from %2 to %3.").arg(what).arg(min).arg(max);
    };
}

} // namespace FormValidators
