/*
 * Brings the client to a route as a signed-in user without filling in the login page, and reads
 * the newest toast.
 */
#include "support/signed_in.h"

#include "catalogues/catalogues.h"
#include "navigation/app_navigator.h"
#include "notices/notice_center.h"
#include "session/session.h"
#include "storage/common_utils.h"

#include <QtTest>

bool openSignedIn(AppDriver &app, const CampServer &server, const QString &user, const QString &route)
{
    if (!app.start(QStringLiteral("/login")))
        return false;
    const QString token = server.login(user);
    // An empty token counts as a refused login, and nothing is then stored.
    if (token.isEmpty() || !CommonUtils::setMyStorage(QStringLiteral("token"), token)) {
        qWarning("The demo camp refused the login of %s", qPrintable(user));
        return false;
    }
    Session &session = Session::instance();
    session.fetchInitData();
    const Catalogues &catalogues = Catalogues::instance();
    // Both the user and the catalogues must have finished loading before the route opens.
    if (!QTest::qWaitFor([&] { return !session.userLoading() && !catalogues.recordsLoading(); }, 30000))
        return false;
    AppNavigator::instance().offAllNamed(route);
    return QTest::qWaitFor([&] { return AppNavigator::instance().currentRoute() == route; }, 5000);
}

QString lastToast()
{
    const QStringList messages = NoticeCenter::instance().toasts()->messages();
    // last() needs a non-empty list.
    return messages.isEmpty() ? QString() : messages.last();
}
