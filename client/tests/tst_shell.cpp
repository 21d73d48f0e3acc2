/*
 * Runs the application shell in a QML engine made anew for every test: the start on a given route,
 * the splash's hand-over, the walkthrough, the theme, the screen classes and some shared widgets.
 * init() empties the data directory and reopens the stores, a test may then store values, and
 * start() loads the application; whatever should influence the start has to be stored before it.
 * Tests find items by objectName, press them with click() and read the route from the AppNavigator
 * singleton. Widget tests call create() in place of start() and get a scene of their own.
 */
#include "navigation/app_navigator.h"
#include "notices/notice_center.h"
#include "routes/app_startup.h"
#include "storage/common_utils.h"
#include "support/quick_items.h"
#include "theme/app_responsive.h"
#include "theme/material_theme.h"
#include "theme/theme_service.h"

#include <QDir>
#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QStandardPaths>
#include <QtQml/qqmlextensionplugin.h>
#include <QtTest>

#include <memory>

// Refers to the statically linked QML plugin, so that the linker keeps it and `import Curavel`
// resolves at run time.
Q_IMPORT_QML_PLUGIN(CuravelPlugin)

namespace {

// The splash screen waits 3 s and its hand-over slides for 1 s.
constexpr int handOverLimitMs = 15000;

// Runs pending deleteLater() calls at once for objects of this thread (null means no particular
// receiver). Processing events inside a test function does not deliver them by itself.
void disposeDeferred() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

// Items by objectName, through the visual tree (repeated and stacked items have no QObject parent
// inside the scene).
} // namespace

// Qt Test runs init() before and cleanup() after every test and every data row. The engine is
// therefore new each time, while singletons such as AppNavigator and MaterialTheme live on through
// the whole run.
class TestShell : public QObject
{
    Q_OBJECT

    std::unique_ptr<QQmlApplicationEngine> m_engine;

    // Needs a loaded root object, so it may be called only after start() has succeeded:
    // constFirst() must not be used on an empty list.
    QQuickWindow *window() const { return qobject_cast<QQuickWindow *>(m_engine->rootObjects().constFirst()); }

    void start(const QString &route)
    {
        QVERIFY(startApplication(*m_engine, route));
        QVERIFY(QTest::qWaitForWindowExposed(window()));
    }

    // Gives a null string while there is no stack or no current page, so it can be polled during a
    // page change.
    QString currentView() const
    {
        QQuickItem *stack = item("routeStack");
        auto *page = stack ? stack->property("currentItem").value<QQuickItem *>() : nullptr;
        return page ? page->objectName() : QString();
    }

    QQuickItem *item(const QString &name) const { return findItem(window()->contentItem(), name); }

    // The item must exist already; only its becoming visible is waited for. The click goes to its
    // centre in scene coordinates, so it lands on whatever lies on top there.
    void click(const QString &name)
    {
        QQuickItem *target = item(name);
        QVERIFY2(target, qPrintable(name));
        QTRY_VERIFY(target->isVisible());
        const QPointF centre = target->mapToScene(QPointF(target->width() / 2, target->height() / 2));
        QTest::mouseClick(window(), Qt::LeftButton, {}, centre.toPoint());
    }

    // A small QML scene for the shared widgets, in a window of its own.
    std::unique_ptr<QObject> create(const QByteArray &qml)
    {
        prepareQmlEngine(*m_engine);
        QQmlComponent component(m_engine.get());
        component.setData("import QtQuick\nimport QtQuick.Controls\nimport Curavel\n" + qml, QUrl("qrc:/test.qml"));
        // The object belongs to the caller and outlives the component, but it still needs
        // m_engine. Tests hold it in a local variable, which goes before cleanup() resets the
        // engine.
        std::unique_ptr<QObject> object(component.create());
        if (!object)
            qWarning() << component.errorString();
        return object;
    }

private slots:
    // Must precede the first init(), which deletes the data directory: test mode moves the
    // standard paths away from the user's real data.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void init()
    {
        // The old files go before the stores are opened, so that each test begins like a first
        // launch.
        QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)).removeRecursively();
        CommonUtils::openStores();
        m_engine = std::make_unique<QQmlApplicationEngine>();
    }

    void cleanup()
    {
        // Destroying the engine may leave deferred deletions behind; they are carried out now
        // instead of during the next test.
        m_engine.reset();
        disposeDeferred();
    }

    void freshInstallationStartsDarkAndEnglishOnTheSplash()
    {
        start("/splash");
        QCOMPARE(currentView(), "splashView");
        QCOMPARE(window()->title(), "Curavel");
        QVERIFY(MaterialTheme::instance().isDark());
        QCOMPARE(window()->color(), MaterialTheme::dark().surface);
        QCOMPARE(QLocale().name(), "en_US");
        QCOMPARE(item("creditLine")->property("text").toString(), "Brindlet Developers");
        QCOMPARE(item("splashLogo")->property("source").toUrl().fileName(), "logoDark.png");
        // With an empty data directory the start must still leave a valid value behind each of
        // these keys.
        for (const char *key : {"isDarkMode", "isSecondLanguage", "showDesktopSideBar", "isFirstLaunch"})
            QVERIFY2(CommonUtils::getStyleStorage(key).isValid(), key);
    }

    void secondLanguageSwitchesTheLocaleButNotTheTexts()
    {
        CommonUtils::setStyleStorage("isSecondLanguage", true);
        start("/splash");
        QCOMPARE(QLocale().name(), "hi_IN");
        // The translator answers in the second language, while the splash's own credit line stays
        // as it was.
        QCOMPARE(QCoreApplication::translate("main", "hello"), QString::fromUtf8("नमस्कार"));
        QCOMPARE(item("creditLine")->property("text").toString(), "Brindlet Developers");
    }

    void storedLightThemeShowsTheLightLogo()
    {
        CommonUtils::setStyleStorage("isDarkMode", false);
        start("/splash");
        QCOMPARE(window()->color(), MaterialTheme::light().surface);
        QCOMPARE(item("splashLogo")->property("source").toUrl().fileName(), "logo.png");
    }

    // A fresh installation is dark, so the first change leads to light and the second back to
    // dark. The colours are compared without waiting: the window has to follow within the call.
    void themeChangeTakesEffectAtOnce()
    {
        start("/walkthrough");
        ThemeService::changeThemeMode();
        QCOMPARE(window()->color(), MaterialTheme::light().surface);
        ThemeService::changeThemeMode();
        QCOMPARE(window()->color(), MaterialTheme::dark().surface);
    }

    void splashHandsOverByLoginState_data()
    {
        QTest::addColumn<QString>("token");
        QTest::addColumn<QString>("route");
        QTest::addColumn<QString>("view");

        QTest::newRow("no token") << QString() << "/walkthrough"
                                  << "walkthroughView";
        // Two spaces are stored here, but they count as not logged in, just like no token at all.
        QTest::newRow("blank token") << "  "
                                     << "/walkthrough"
                                     << "walkthroughView";
        QTest::newRow("token") << "header.payload.signature"
                               << "/dashboard"
                               << "dashboardView";
    }

    void splashHandsOverByLoginState()
    {
        QFETCH(QString, token);
        QFETCH(QString, route);
        QFETCH(QString, view);

        // A null string means that nothing is stored, which keeps "no token" apart from a token
        // that is merely blank.
        if (!token.isNull())
            CommonUtils::setMyStorage("token", token);
        start("/splash");
        QCOMPARE(AppNavigator::instance().currentRoute(), "/splash");
        QTRY_COMPARE_WITH_TIMEOUT(AppNavigator::instance().currentRoute(), route, handOverLimitMs);
        // One route left means that the splash was replaced, not covered, so there is no going
        // back to it. The view is polled afterwards because it may follow later than the route.
        QCOMPARE(AppNavigator::instance().routes().size(), 1);
        QTRY_COMPARE(currentView(), view);
    }

    void unknownRouteShowsTheSplashWhichMovesOn()
    {
        start("/walkthrough");
        // Nothing is stored as token here, so the splash shown for the unknown name hands over to
        // the walkthrough again.
        AppNavigator::instance().toNamed("/no-such-page");
        QTRY_COMPARE(currentView(), "splashView");
        QTRY_COMPARE_WITH_TIMEOUT(AppNavigator::instance().currentRoute(), "/walkthrough", handOverLimitMs);
        QTRY_COMPARE(currentView(), "walkthroughView");
    }

    void walkthroughStepsToGetStartedAndTheLogin()
    {
        start("/walkthrough");
        QTRY_COMPARE(currentView(), "walkthroughView");
        QObject *controller = item("walkthroughView")->property("controller").value<QObject *>();
        QVERIFY(controller);
        QVERIFY(!item("getStartedButton")->isVisible());
        // The current page's dot is 9 wide and the others shrink to 6. Later widths are polled
        // because they settle after the page number has changed.
        QCOMPARE(item("walkthroughDot0")->width(), 9.0);

        click("walkthroughNext");
        QCOMPARE(controller->property("currentPage").toInt(), 1);
        QTRY_COMPARE(item("walkthroughDot1")->width(), 9.0);
        QTRY_COMPARE(item("walkthroughDot0")->width(), 6.0);
        click("walkthroughNext");
        QCOMPARE(controller->property("currentPage").toInt(), 2);
        // Page 2 rests two page widths along: in a view 400 wide, contentX ends at 800.
        QTRY_COMPARE(item("walkthroughPages")->property("contentX").toReal(), item("walkthroughPages")->width() * 2);
        QVERIFY(!item("walkthroughNext")->isVisible());

        click("getStartedButton");
        QCOMPARE(AppNavigator::instance().currentRoute(), "/login");
        QCOMPARE(AppNavigator::instance().routes().size(), 1);
    }

    // The arrows turn the pages both ways; Enter goes on and, on the last page, gets started.
    void walkthroughTakesTheArrowsAndEnter()
    {
        start("/walkthrough");
        QTRY_COMPARE(currentView(), "walkthroughView");
        QObject *controller = item("walkthroughView")->property("controller").value<QObject *>();
        QTest::keyClick(window(), Qt::Key_Right);
        QCOMPARE(controller->property("currentPage").toInt(), 1);
        QTest::keyClick(window(), Qt::Key_Left);
        QCOMPARE(controller->property("currentPage").toInt(), 0);
        // Return turns page 0 to 1 and Right turns 1 to 2, so the next Right meets the end.
        QTest::keyClick(window(), Qt::Key_Return);
        QTest::keyClick(window(), Qt::Key_Right);
        QCOMPARE(controller->property("currentPage").toInt(), 2);
        QTest::keyClick(window(), Qt::Key_Right); // the last page stays
        QCOMPARE(controller->property("currentPage").toInt(), 2);
        QTest::keyClick(window(), Qt::Key_Return);
        QCOMPARE(AppNavigator::instance().currentRoute(), "/login");
    }

    void walkthroughIsFreshWhenOpenedAgain()
    {
        start("/walkthrough");
        QTRY_COMPARE(currentView(), "walkthroughView");
        click("walkthroughNext");
        QTRY_VERIFY(item("walkthroughDot1")->width() == 9.0);

        // Leaves the walkthrough on its second page by replacing all routes. Its item must be gone
        // from the scene, and its deferred deletion done, before it is opened again; otherwise the
        // old page and its state could still be around.
        AppNavigator::instance().offAllNamed("/no-such-page", {}, 0);
        QTRY_VERIFY(!item("walkthroughView"));
        disposeDeferred();
        AppNavigator::instance().offAllNamed("/walkthrough", {}, 0);
        QTRY_COMPARE(currentView(), "walkthroughView");
        QObject *controller = item("walkthroughView")->property("controller").value<QObject *>();
        QCOMPARE(controller->property("currentPage").toInt(), 0);
    }

    void windowWidthSetsTheScreenClass()
    {
        start("/walkthrough");
        // 700 lies in the mobile range and 1280 in the desktop range. The class is polled because
        // a resize reaches the window through events.
        window()->resize(700, 800);
        QTRY_VERIFY(AppResponsive::instance().isMobile());
        window()->resize(1280, 800);
        QTRY_VERIFY(AppResponsive::instance().isDesktop());
    }

    void responsiveWidgetFollowsItsOwnWidth()
    {
        auto widget = create(R"(AppResponsiveWidget {
            width: 960
            narrow: Component { Item { objectName: "narrow" } }
            desktop: Component { Item { objectName: "desktop" } }
        })");
        QVERIFY(widget);
        // An empty name matches any child, so this takes the widget's first direct child item as
        // the loader and reads what it has loaded.
        const auto shown = [&] {
            auto *loader = widget->findChild<QQuickItem *>(QString(), Qt::FindDirectChildrenOnly);
            auto *content = loader ? loader->property("item").value<QQuickItem *>() : nullptr;
            return content ? content->objectName() : QString();
        };
        QCOMPARE(shown(), "desktop");
        // 960 is the first desktop width, so one less must already swap the content, and without a
        // wait.
        widget->setProperty("width", 959);
        QCOMPARE(shown(), "narrow");
    }

    void progressButtonRunsItsActionOnlyWhenIdle_data()
    {
        QTest::addColumn<QString>("state");
        QTest::addColumn<int>("runs");
        QTest::addColumn<QString>("text");

        QTest::newRow("idle") << "Idle" << 1 << "Go";
        QTest::newRow("loading") << "Loading" << 0 << "Loading";
        QTest::newRow("fail") << "Fail" << 0 << "Failed";
        QTest::newRow("success") << "Success" << 0 << "";
    }

    void progressButtonRunsItsActionOnlyWhenIdle()
    {
        QFETCH(QString, state);
        QFETCH(int, runs);
        QFETCH(QString, text);

        // The state's name is spliced in behind "ButtonState.", so the row "Loading" yields
        // `buttonState: ButtonState.Loading`. The scene counts in `runs` how often the action was
        // triggered.
        auto scene = create(QByteArray(R"(ApplicationWindow {
            property int runs: 0
            width: 300; height: 100; visible: true
            RmButton { objectName: "button"; width: 200; label: "Go"; buttonState: ButtonState.)") +
                            state.toLatin1() + R"(; onTriggered: runs++ }
        })");
        QVERIFY(scene);
        auto *sceneWindow = qobject_cast<QQuickWindow *>(scene.get());
        QVERIFY(QTest::qWaitForWindowExposed(sceneWindow));
        auto *button = findItem(sceneWindow->contentItem(), "button");
        QCOMPARE(button->height(), 45.0);
        QCOMPARE(button->property("text").toString(), text);
        // The button is 200 by 45, so its centre is (100, 22.5), rounded to (100, 23).
        QTest::mouseClick(sceneWindow, Qt::LeftButton, {},
                          button->mapToScene(QPointF(button->width() / 2, button->height() / 2)).toPoint());
        QCOMPARE(scene->property("runs").toInt(), runs);
    }

    void pageWrapperTakesFocusFromFieldsAndWarnsBeforeLeaving()
    {
        auto scene = create(R"(ApplicationWindow {
            width: 400; height: 300; visible: true
            WrapPageWithUnfocusSafeArea {
                objectName: "wrapper"; anchors.fill: parent; doubleBack: true
                TextField { objectName: "field"; width: 200 }
            }
        })");
        QVERIFY(scene);
        auto *sceneWindow = qobject_cast<QQuickWindow *>(scene.get());
        QVERIFY(QTest::qWaitForWindowExposed(sceneWindow));
        auto *field = findItem(sceneWindow->contentItem(), "field");
        field->forceActiveFocus();
        QVERIFY(field->hasActiveFocus());

        // The field is 200 wide at the top left, so (300, 250) hits the wrapper's empty area.
        QTest::mouseClick(sceneWindow, Qt::LeftButton, {}, QPoint(300, 250));
        QVERIFY(!field->hasActiveFocus());

        // With doubleBack set, the first press gives the warning.
        QTest::keyClick(sceneWindow, Qt::Key_Back);
        QCOMPARE(NoticeCenter::instance().floatingText(), "Press back again to exit");
    }
};

// The class is declared in a source file, so the moc output has to be included below for its
// meta-object to be found.
QTEST_MAIN(TestShell)
#include "tst_shell.moc"
