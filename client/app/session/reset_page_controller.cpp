#include "session/reset_page_controller.h"

#include "session/token_reset.h"

bool ResetPageController::resetsAllowed() { return TokenReset::allowed(); }
