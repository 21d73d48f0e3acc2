/*
 * Turns a reset choice into a CBOR request, sent only after the user confirms, and then ends the
 * local session if the reply succeeded.
 */
#include "session/token_reset.h"

#include "network/basic_api_provider.h"
#include "session/session.h"

#include <QCborMap>
#include <QPointer>

namespace TokenReset {

QCborMap body(Target target)
{
    // Only OldTokens asks for "old" and only NewRecords for "record", so NewTokens gives
    // new/token, NewRecords new/record and OldTokens old/token.
    return {{QStringLiteral("resetFor"), target == Target::OldTokens ? QStringLiteral("old") : QStringLiteral("new")},
            {QStringLiteral("resetType"),
             target == Target::NewRecords ? QStringLiteral("record") : QStringLiteral("token")}};
}

bool allowed() { return Session::instance().accessKind() == AccessKind::Administrator; }

void confirmAndReset(QObject *context, const ConfirmRequest &question, Target target)
{
    // The question can outlive the object that asked it; if `context` is gone by the time of the
    // confirmation, no request is sent.
    QPointer<QObject> guard(context);
    NoticeCenter::instance().confirm(question, [guard, target] {
        if (!guard)
            return;
        BasicApiProvider::instance()
            .jsonApi(QStringLiteral("custom/resetData"), "POST", body(target), true)
            .then(guard.data(), [](const Result<ApiReply> &reply) {
                // A refusal has been shown by the server client; the user stays logged in.
                if (reply)
                    Session::instance().localLogoutAction(QStringLiteral("Logout Successfully"));
            });
    });
}

} // namespace TokenReset
