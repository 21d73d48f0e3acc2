#include "screens/splash/splash_controller.h"

#include "navigation/app_navigator.h"
#include "navigation/route_paths.h"
#include "storage/common_utils.h"
#include "theme/project_constants.h"
#include "theme/project_strings.h"

SplashController::SplashController(QObject *parent) : BaseController(parent)
{
    m_handOver.setSingleShot(true);
    m_handOver.setInterval(ProjectConstants::splashHandOverMs);
    connect(&m_handOver, &QTimer::timeout, this, &SplashController::handOver);
}

void SplashController::onInit()
{
    m_creditLine = ProjectStrings::creditLine();
    emit creditLineChanged();
    m_logo =
        QUrl(QLatin1String(CommonUtils::isDarkMode() ? ProjectConstants::logoDarkImage : ProjectConstants::logoImage));
    emit logoChanged();
}

void SplashController::onReady() { m_handOver.start(); }

void SplashController::handOver()
{
    // The splash screen starts a session, so whatever lies beneath it goes too.
    AppNavigator::instance().offAllNamed(CommonUtils::isLoggedIn() ? RoutePath::dashboard : RoutePath::walkthrough, {},
                                         ProjectConstants::splashTransitionMs);
}
