#pragma once

#include "notices/notice_center.h"

#include <QCborMap>
#include <QObject>
#include <QString>

// The resets of the token series before a new camp. Each asks first, then sends one request and
// ends the session on this computer; a refused reset keeps the user logged in.
namespace TokenReset {

enum class Target { NewTokens, NewRecords, OldTokens };

// The request body: {"resetFor": "new" | "old", "resetType": "token" | "record"}.
QCborMap body(Target target);

// Asks `question`; on its confirm button sends the reset and logs out locally. `context` owns the reply.
void confirmAndReset(QObject *context, const ConfirmRequest &question, Target target);

// Whether the member may reset at all: only administrators.
bool allowed();

} // namespace TokenReset
