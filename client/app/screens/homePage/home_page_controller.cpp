#include "screens/homePage/home_page_controller.h"

#include "session/session.h"

void HomePageController::onReady()
{
    const std::optional<BusinessInfo> &camp = Session::instance().businessInfoRecord();
    m_welcomeNote = camp ? camp->welcomeNote : QString();
    m_loading = false;
    emit contentChanged();
}
