/*
 * Tests navigation by path and the registry that creates controllers on demand. The navigator
 * tests each drive an AppNavigator of their own and read back its stack, its top arguments and its
 * navigationRequested signal, where argument 0 is the operation, 1 the view's URL and 3 the
 * motion. The binding tests use plain QObjects as the views that own a controller, and follow its
 * life through static counters. initTestCase has to hand the screens to AppPages first, since the
 * path tests expect the URLs of real views.
 */
#include "navigation/app_navigator.h"
#include "navigation/app_pages.h"
#include "navigation/main_binding.h"
#include "routes/app_startup.h"
#include "routes/screen_table.h"

#include <QSignalSpy>
#include <QtTest>

#include <memory>

namespace {

// A controller that counts its life-cycle steps.
class CountingController : public BaseController
{
    Q_OBJECT

public:
    // Static, because the binding creates the instances itself and the counts are still needed
    // after an instance is deleted.
    static inline int inits = 0, readies = 0, closes = 0;

    void onInit() override { ++inits; }
    void onReady() override { ++readies; }
    void onClose() override { ++closes; }
};

// An empty subclass, so that a lookup by type has a second class to tell from CountingController;
// permanentNames() must list it by this name.
class PermanentController : public BaseController
{
    Q_OBJECT
};

// Carries out pending deleteLater() calls at once, for all objects (nullptr). A test function
// doesn't return to the event loop between its steps, so these deletions would otherwise wait.
void disposeDeferred() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

} // namespace

class TestRoutes : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Paths from QStandardPaths now lead to separate test folders instead of the user's own.
        QStandardPaths::setTestModeEnabled(true);
        AppPages::setScreens(ScreenTable::screens());
    }

    // Runs before each test function and data row, as the static counters would carry over from
    // one binding test to the next.
    void init() { CountingController::inits = CountingController::readies = CountingController::closes = 0; }

    void navigatorKeepsTheStackOfPaths_data()
    {
        QTest::addColumn<QStringList>("steps"); // "push /a", "off /b", "all /c", "back"
        QTest::addColumn<QStringList>("stack");

        QTest::newRow("push") << QStringList{"all /splash", "push /a", "push /b"} << QStringList{"/splash", "/a", "/b"};
        QTest::newRow("replace top") << QStringList{"all /splash", "push /a", "off /b"} << QStringList{"/splash", "/b"};
        QTest::newRow("replace all") << QStringList{"all /splash", "push /a", "all /b"} << QStringList{"/b"};
        QTest::newRow("back") << QStringList{"all /splash", "push /a", "push /b", "back"}
                              << QStringList{"/splash", "/a"};
        // The last route can't be popped, so the stack keeps "/splash" instead of becoming empty.
        QTest::newRow("back on the last route") << QStringList{"all /splash", "back"} << QStringList{"/splash"};
    }

    void navigatorKeepsTheStackOfPaths()
    {
        QFETCH(QStringList, steps);
        QFETCH(QStringList, stack);

        AppNavigator navigator(nullptr);
        for (const QString &step : steps) {
            // Takes what follows the first space: "push /a" gives "/a", while "back" gives an
            // empty string that its branch doesn't use.
            const QString path = step.section(' ', 1);
            if (step.startsWith("push"))
                navigator.toNamed(path);
            else if (step.startsWith("off"))
                navigator.offNamed(path);
            else if (step.startsWith("all"))
                navigator.offAllNamed(path);
            else
                navigator.back();
        }
        QCOMPARE(navigator.routes(), stack);
        QCOMPARE(navigator.currentRoute(), stack.last());
    }

    void backReportsWhetherItClosedARoute()
    {
        AppNavigator navigator(nullptr);
        navigator.offAllNamed("/splash");
        // Created after offAllNamed, so that the 0 below counts requests from back() alone.
        QSignalSpy requests(&navigator, &AppNavigator::navigationRequested);
        QVERIFY(!navigator.back());
        QCOMPARE(requests.count(), 0);
        navigator.toNamed("/walkthrough");
        QVERIFY(navigator.back());
        QCOMPARE(requests.last().at(0).value<AppNavigator::Operation>(), AppNavigator::Pop);
        // "/walkthrough" was pushed without naming a motion, and its pop carries FromRight.
        QCOMPARE(requests.last().at(3).value<AppNavigator::Motion>(), AppNavigator::FromRight);

        // A page that came up from the bottom goes back down.
        navigator.toNamed("/common-area", {}, 300, AppNavigator::FromBottom);
        QCOMPARE(requests.last().at(3).value<AppNavigator::Motion>(), AppNavigator::FromBottom);
        QVERIFY(navigator.back());
        QCOMPARE(requests.last().at(3).value<AppNavigator::Motion>(), AppNavigator::FromBottom);
    }

    void theTopRouteCarriesItsArguments()
    {
        AppNavigator navigator(nullptr);
        navigator.offAllNamed("/splash");
        navigator.toNamed("/patient-profile", {{"patientId", "p1"}});
        QCOMPARE(navigator.arguments().value("patientId").toString(), "p1");
        navigator.back();
        // "/splash" is on top again and was opened without arguments, so patientId must not
        // linger.
        QVERIFY(navigator.arguments().isEmpty());
    }

    void eachPathOpensItsView_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("view");

        QTest::newRow("splash") << "/splash"
                                << "qrc:/Curavel/app/screens/splash/SplashView.qml";
        QTest::newRow("walkthrough") << "/walkthrough"
                                     << "qrc:/Curavel/app/screens/walkthrough/WalkthroughView.qml";
        // A path without a page falls back to the splash view.
        QTest::newRow("unknown path") << "/no-such-page"
                                      << "qrc:/Curavel/app/screens/splash/SplashView.qml";
        QTest::newRow("login") << "/login"
                               << "qrc:/Curavel/app/screens/login/LoginView.qml";
    }

    void eachPathOpensItsView()
    {
        QFETCH(QString, path);
        QFETCH(QString, view);

        AppNavigator navigator(nullptr);
        QSignalSpy requests(&navigator, &AppNavigator::navigationRequested);
        navigator.toNamed(path);
        QCOMPARE(requests.count(), 1);
        QCOMPARE(requests.first().at(1).toUrl(), QUrl(view));
        // Turns "qrc:/Curavel/..." into the resource file name ":/Curavel/...", which QFile can
        // look up. This catches a route whose QML file isn't built into the program.
        QVERIFY(QFile::exists(QUrl(view).path().prepend(':')));
    }

    void routeTableHoldsEveryPathOnce()
    {
        QStringList paths;
        for (const AppPages::Route &route : AppPages::routes())
            paths << route.path;
        // A fixed count, so adding or removing a route means changing it here too.
        QCOMPARE(paths.size(), 38);
        // removeDuplicates() returns how many entries it dropped; 0 means that no path occurs
        // twice.
        QCOMPARE(paths.removeDuplicates(), 0);
    }

    void lazyControllerIsFreshAfterItsOwnersAreGone()
    {
        MainBinding binding(nullptr);
        binding.lazyPut<CountingController>();

        auto firstView = std::make_unique<QObject>();
        auto secondView = std::make_unique<QObject>();
        auto *controller = binding.find<CountingController>(firstView.get());
        QVERIFY(controller);
        // The second view gets the same instance and becomes another owner, so onInit has run once
        // for both.
        QCOMPARE(binding.find<CountingController>(secondView.get()), controller);
        QCOMPARE(CountingController::inits, 1);
        // Awaited rather than compared at once, since onReady may come later than find().
        QTRY_COMPARE(CountingController::readies, 1);

        // Becomes null when the controller is deleted, whereas the raw pointer would dangle.
        QPointer<CountingController> first = controller;
        firstView.reset();
        // A deletion queued too early, with the first view, would happen here and fail the next
        // check.
        disposeDeferred();
        QVERIFY(first); // the second view still uses it
        QCOMPARE(CountingController::closes, 0);

        secondView.reset();
        // onClose has to have run once the last owner is gone, before the deferred deletions are
        // carried out.
        QCOMPARE(CountingController::closes, 1);
        disposeDeferred();
        QVERIFY(!first);

        auto thirdView = std::make_unique<QObject>();
        // The declaration outlives the controller. A new instance is proved by the count of 2, not
        // by its address, which memory reuse could make equal.
        QVERIFY(binding.find<CountingController>(thirdView.get()));
        QCOMPARE(CountingController::inits, 2);
        QTRY_COMPARE(CountingController::readies, 2);
    }

    void permanentControllerIsAlwaysTheSame()
    {
        MainBinding binding(nullptr);
        auto *permanent = new PermanentController;
        binding.put(permanent);
        {
            QObject view;
            QCOMPARE(binding.find<PermanentController>(&view), permanent);
        }
        // The view that looked the controller up is gone by now; unlike a lazy one, a permanent
        // controller must survive that.
        disposeDeferred();
        QCOMPARE(binding.find<PermanentController>(), permanent);
        QCOMPARE(binding.permanentNames(), QStringList{"PermanentController"});
    }

    void lookupOfAMissingControllerSaysWhy()
    {
        MainBinding binding(nullptr);
        binding.lazyPut("LoginController", {});
        // The expected message has to be announced before the call that logs it, and the test also
        // fails if it never comes.
        QTest::ignoreMessage(QtWarningMsg, "MainBinding: no controller is registered as NoSuchController");
        QVERIFY(!binding.find("NoSuchController"));
        QTest::ignoreMessage(QtWarningMsg,
                             "MainBinding: LoginController is declared but its screen is not part of this build");
        QVERIFY(!binding.find("LoginController"));
    }

    void applicationRegistersEveryLazyControllerInOrder()
    {
        MainBinding binding(nullptr);
        registerControllers(binding);
        const QStringList names = binding.lazyNames();
        QCOMPARE(names.size(), 38);
        QCOMPARE(names.first(), "NotFoundController");
        QCOMPARE(names.last(), "SearchAllController");
        // Screens that exist keep their declared place.
        QCOMPARE(names.indexOf("SplashController"), 2);
        QCOMPARE(names.indexOf("WalkthroughController"), 3);
        // Being listed isn't enough, as LoginController above shows; this entry must also yield a
        // controller.
        QVERIFY(binding.find("SplashController"));
    }
};

QTEST_MAIN(TestRoutes)
#include "tst_routes.moc"
