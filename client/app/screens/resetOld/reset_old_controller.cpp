/*
 * Asks with a delete card and passes the OldTokens target, the same one the camp configuration
 * screen uses for its old-token reset.
 */
#include "screens/resetOld/reset_old_controller.h"

#include "session/token_reset.h"

void ResetOldController::resetOldTokening()
{
    TokenReset::confirmAndReset(this,
                                {.confirmLabel = QStringLiteral("Reset Tokening"),
                                 .style = ConfirmRequest::Card,
                                 .cardKind = ConfirmRequest::Delete},
                                TokenReset::Target::OldTokens);
}
