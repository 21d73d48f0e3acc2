/*
 * Takes the page's permission from the rule in TokenReset.
 */
#include "reset_page_controller.h"

#include "token_reset.h"

bool ResetPageController::resetsAllowed() { return TokenReset::allowed(); }
