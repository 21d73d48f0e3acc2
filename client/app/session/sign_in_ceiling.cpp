/*
 * Turns the signInCeiling list of a server reply into one warning text per account, keeping the
 * list's order.
 */
#include "session/sign_in_ceiling.h"

#include <QJsonArray>
#include <QJsonObject>

namespace SignInCeiling {

QStringList warnings(const QJsonValue &replyBody)
{
    QStringList texts;
    // A missing or wrongly typed step converts to an empty object or array, so a reply without the
    // list gives no warnings.
    const QJsonArray accounts =
        replyBody.toObject().value(QStringLiteral("data")).toObject().value(QStringLiteral("signInCeiling")).toArray();
    for (const QJsonValue &account : accounts) {
        const QJsonObject fields = account.toObject();
        // The two-argument arg() fills both places in one pass, so a "%2" inside a user name stays
        // as it is.
        texts << QStringLiteral("Too many wrong passwords were tried for the user name %1, %2: the account now "
                                "signs in only after a wait. If nobody at the camp mistyped it, someone may be "
                                "guessing; change its password in Login Controls.")
                     .arg(fields.value(QStringLiteral("staffContact")).toString(),
                          fields.value(QStringLiteral("staffName")).toString());
    }
    return texts;
}

} // namespace SignInCeiling
