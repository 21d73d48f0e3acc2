#include "routes/app_startup.h"

#include "catalogues/catalogues.h"
#include "connectivity/connectivity.h"
#include "forms/entry/record_writes.h"
#include "navigation/app_navigator.h"
#include "navigation/app_pages.h"
#include "navigation/main_binding.h"
#include "network/basic_api_provider.h"
#include "notices/notice_center.h"
#include "routes/screen_table.h"
#include "session/session.h"
#include "storage/common_utils.h"
#include "theme/app_responsive.h"
#include "theme/material_theme.h"
#include "theme/translation_meta.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QLocale>
#include <QQmlApplicationEngine>
#include <QQuickStyle>
#include <QStyleHints>
#include <QUrl>

void registerControllers(MainBinding &binding)
{
    AppPages::setScreens(ScreenTable::screens());
    RecordWrites::answerWith([](const QString &activityKey) { return Session::instance().mayDo(activityKey); });
    if (!binding.lazyNames().isEmpty())
        return;
    Session::instance().start();
    for (const Screen &screen : AppPages::screens()) {
        if (screen.controllerName.isEmpty())
            continue;
        if (screen.permanent)
            binding.put(screen.makeController());
        else
            binding.lazyPut(screen.controllerName, screen.makeController);
    }
}

void prepareQmlEngine(QQmlEngine &engine)
{
    // A steady text cursor: a blinking one redraws the window twice a second while the desk sits
    // in a search box and nothing else moves (a camp laptop on battery).
    QGuiApplication::styleHints()->setCursorFlashTime(0);
    if (QQuickStyle::name() != QLatin1String("Material"))
        QQuickStyle::setStyle(QStringLiteral("Material"));
    // The application's own QML module lives at the root of the resources (qrc:/Curavel).
    engine.addImportPath(QStringLiteral("qrc:/"));
}

bool startApplication(QQmlApplicationEngine &engine, const QString &initialRoute)
{
    CommonUtils::openStores();
    CommonUtils::setupDefaultStyleStorage();
    const bool secondLanguage = CommonUtils::getStyleStorage(QStringLiteral("isSecondLanguage")).toBool();
    const bool darkMode = CommonUtils::isDarkMode();

    const QString localeName = secondLanguage ? QStringLiteral("hi_IN") : QStringLiteral("en_US");
    QLocale::setDefault(QLocale(localeName));
    // Owned by the engine, so it is uninstalled when the engine goes.
    QCoreApplication::installTranslator(new TranslationMeta(localeName, &engine));

    MaterialTheme::instance().setDark(darkMode);
    // Every failure the server access reports reaches the user as a toast.
    static QMetaObject::Connection noticeConnection;
    if (!noticeConnection)
        noticeConnection = QObject::connect(&BasicApiProvider::instance(), &BasicApiProvider::notice,
                                            &NoticeCenter::instance(), [](const QString &kind, const QString &message) {
                                                NoticeCenter::instance().myMaterialBanner(message, kind);
                                            });
    // Every service exists before the engine that shows them.
    Connectivity::instance();
    Catalogues::instance();
    AppNavigator::instance();
    AppResponsive::instance();
    registerControllers(MainBinding::instance());

    prepareQmlEngine(engine);
    // Stored pictures are read with the login token, like every other request.
    BasicApiProvider::instance().installMediaAccess(engine);
    engine.load(QUrl(QStringLiteral("qrc:/Curavel/app/routes/AppWindow.qml")));
    if (engine.rootObjects().isEmpty())
        return false;
    AppNavigator::instance().offAllNamed(initialRoute, {}, 0);
    return true;
}
