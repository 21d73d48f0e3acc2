/*
 * Passes the session's member change on as resetsAllowedChanged, since resetsAllowed() stores
 * nothing and asks TokenReset on each read.
 */
#include "session/reset_page_controller.h"

#include "session/session.h"
#include "session/token_reset.h"

ResetPageController::ResetPageController(QString title, QObject *parent)
    : BaseController(parent), m_title(std::move(title))
{
    connect(&Session::instance(), &Session::currentStaffChanged, this, &ResetPageController::resetsAllowedChanged);
}

bool ResetPageController::resetsAllowed() { return TokenReset::allowed(); }
