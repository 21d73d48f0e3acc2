#include "screens/homePage/home_page_controller.h"

#include "session/global_controller.h"

void HomePageController::onReady()
{
    const std::optional<BusinessInfo> &camp = GlobalController::instance().businessInfoRecord();
    m_welcomeNote = camp ? camp->welcomeNote : QString();
    m_loading = false;
    emit contentChanged();
}
