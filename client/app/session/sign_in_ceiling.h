#pragma once

#include <QJsonValue>
#include <QStringList>

// The camp configuration as an administrator reads it names, under "signInCeiling", the accounts
// that failed to sign in so often that they take sign-ins only after a delay. One warning for each,
// for the "ACTION REQUIRED" dialog; none for a reply without the list.
namespace SignInCeiling {
QStringList warnings(const QJsonValue &replyBody);
}
