#include "screens/homePage/home_page_controller.h"

#include "session/session.h"

HomePageController::HomePageController(QObject *parent) : BaseController(parent)
{
    // The page is built on login, before the camp's configuration has arrived.
    connect(&Session::instance(), &Session::businessInfoChanged, this, &HomePageController::showCamp);
}

void HomePageController::onReady()
{
    showCamp();
    m_loading = false;
    emit contentChanged();
}

void HomePageController::showCamp()
{
    const std::optional<BusinessInfo> &camp = Session::instance().businessInfoRecord();
    m_welcomeNote = camp ? camp->welcomeNote : QString();
    emit contentChanged();
}
