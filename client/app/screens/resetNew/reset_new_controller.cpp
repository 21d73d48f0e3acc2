/*
 * Connects the configuration screen's three reset buttons to TokenReset. Each passes its own
 * confirm label and target; the question and the reset itself are left to confirmAndReset().
 */
#include "screens/resetNew/reset_new_controller.h"

#include "session/token_reset.h"

namespace {

// "Are you sure?" with "Cancel" and the destructive `confirmLabel`.
ConfirmRequest alert(const char *confirmLabel)
{
    return {.confirmLabel = QString::fromLatin1(confirmLabel), .destructive = true, .style = ConfirmRequest::Alert};
}

} // namespace

// m_forms is a member with this object as parent. It is destroyed before the QObject base deletes
// its children, so it is not deleted twice.
ResetNewController::ResetNewController(QObject *parent)
    : ResetPageController(QStringLiteral("Camp Configuration"), parent), m_forms(this)
{}

void ResetNewController::resetNewTokening()
{
    TokenReset::confirmAndReset(this, alert("Reset New Tokening"), TokenReset::Target::NewTokens);
}

void ResetNewController::resetNewData()
{
    TokenReset::confirmAndReset(this, alert("Reset New Data"), TokenReset::Target::NewRecords);
}

void ResetNewController::resetOldTokening()
{
    TokenReset::confirmAndReset(this, alert("Reset Old Tokening"), TokenReset::Target::OldTokens);
}
