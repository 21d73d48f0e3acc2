#include "screens/walkthrough/walkthrough_controller.h"

#include "navigation/app_navigator.h"
#include "navigation/route_paths.h"

#include <QUrl>
#include <QVariantMap>

QVariantList WalkthroughController::pages()
{
    const auto page = [](const char *image, const QString &caption) {
        return QVariantMap{
            {QStringLiteral("image"), QUrl(QStringLiteral("qrc:/Curavel/assets/images/") + QLatin1String(image))},
            {QStringLiteral("caption"), caption}};
    };
    static const QVariantList all{
        page("sduser.png", QStringLiteral("Very User \nfriendly")),
        page("sdreport.png", QStringLiteral("Monthly report \n on hand")),
        page("sdclip.png", QStringLiteral("Management made easy")),
    };
    return all;
}

void WalkthroughController::setCurrentPage(int page)
{
    page = qBound(0, page, int(pages().size()) - 1);
    if (page == m_currentPage)
        return;
    m_currentPage = page;
    emit currentPageChanged();
}

void WalkthroughController::nextPage() { setCurrentPage(m_currentPage + 1); }

void WalkthroughController::getStarted() { AppNavigator::instance().offNamed(RoutePath::login); }
