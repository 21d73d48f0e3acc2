/*
 * Leaves the decision whether resets are allowed to TokenReset.
 */
#include "screens/resetNew/reset_page_controller.h"

#include "screens/resetNew/token_reset.h"

bool ResetPageController::resetsAllowed() { return TokenReset::allowed(); }
