/*
 * Starts the application once, on one QML engine, and checks its toasts, banners, floating
 * messages and dialogs, together with the phone and web addresses handed to the platform. Tests
 * call the notice center directly or emit the API provider's notice signal, then compare the
 * center's state with what the QML items show. The delays are scaled down before the start, so the
 * real timers run but end soon. As the engine, window and notice center are shared by the whole
 * run, init() clears what an earlier test left on screen.
 */
#include "network/basic_api_provider.h"
#include "notices/notice_center.h"
#include "notices/user_delays.h"
#include "routes/app_startup.h"
#include "session/session.h"
#include "storage/common_utils.h"
#include "support/quick_items.h"

#include <QAbstractItemModelTester>
#include <QDesktopServices>
#include <QDir>
#include <QJsonObject>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QStandardPaths>
#include <QtQml/qqmlextensionplugin.h>
#include <QtTest>

#include <memory>

Q_IMPORT_QML_PLUGIN(CuravelPlugin)

namespace {

// Generous limits for timers of a few seconds on a busy machine.
constexpr int limitMs = 15000;

// Stands in for the platform's handler of telephone and web addresses.
class UrlRecorder : public QObject
{
    Q_OBJECT

public:
    QList<QUrl> opened;

public slots:
    // QDesktopServices calls its handler by method name, so this must stay a slot taking one QUrl,
    // and its name must match the string given to setUrlHandler.
    void open(const QUrl &url) { opened << url; }
};

NoticeCenter &notices() { return NoticeCenter::instance(); }

} // namespace

// The helpers look items up at each call and keep no pointers, because toasts and popups bring in
// and drop their items while the tests run.
class TestNotices : public QObject
{
    Q_OBJECT

    std::unique_ptr<QQmlApplicationEngine> m_engine;
    // Watches the toasts for the whole run: every insert and removal keeps the model consistent.
    std::unique_ptr<QAbstractItemModelTester> m_toastsTester;

    // Needs a loaded root object: constFirst() must not be called on an empty list. initTestCase()
    // checks the start, and when it fails the test functions are not run.
    QQuickWindow *window() const { return qobject_cast<QQuickWindow *>(m_engine->rootObjects().constFirst()); }
    // Through the window's root item, which holds the pages and the popups' overlay.
    QQuickItem *item(const QString &name) const { return findItem(window()->contentItem(), name); }

    void click(const QString &name)
    {
        // A popup's items join the scene only while it is open.
        QQuickItem *target = nullptr;
        // The assignment is part of the polled condition, so the item is searched for again on
        // each try and may appear late. The width is checked because an item not yet laid out has
        // its centre at its edge. On a time-out the macro returns from this helper, with the test
        // marked as failed.
        QTRY_VERIFY2((target = item(name)) && target->isVisible() && target->width() > 0, qPrintable(name));
        // Mouse events take window coordinates, so the centre is mapped out of the item's own: a
        // button of 80 by 40 at (100, 200) is clicked at (140, 220).
        const QPointF centre = target->mapToScene(QPointF(target->width() / 2, target->height() / 2));
        QTest::mouseClick(window(), Qt::LeftButton, {}, centre.toPoint());
    }

    QStringList toastMessages() const { return notices().toasts()->messages(); }

private slots:
    void initTestCase()
    {
        // Comes before the application starts, so that delays begun during the start are shortened
        // too.
        UserDelays::setFactor(0.1);
        QStandardPaths::setTestModeEnabled(true);
        // Must follow the switch to test mode: the path is then the test folder, whereas before it
        // the same call would delete the user's own application data.
        QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)).removeRecursively();
        m_engine = std::make_unique<QQmlApplicationEngine>();
        QVERIFY(startApplication(*m_engine, "/walkthrough"));
        // In this mode a broken model signal or index counts as a failure of the running test, not
        // just as a line in the log.
        m_toastsTester = std::make_unique<QAbstractItemModelTester>(
            notices().toasts(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        // Clicks are sent to the window by position, so it has to be on screen before the first
        // one.
        QVERIFY(QTest::qWaitForWindowExposed(window()));
        // The session's first load is a version check; when no server answers it ends in a toast of
        // its own. Let it settle before the tests count toasts.
        QTRY_VERIFY(!Session::instance().packageVersion().isEmpty() || notices().toasts()->rowCount() > 0);
    }

    void cleanupTestCase()
    {
        // The tester stops watching the toasts before the engine and its window are taken down.
        m_toastsTester.reset();
        m_engine.reset();
    }

    // Each test starts with nothing on screen.
    void init()
    {
        ToastListModel *toasts = notices().toasts();
        // Closes the first row until none is left; the rows behind it move up, so index 0 is
        // always the next one.
        while (toasts->rowCount() > 0)
            toasts->close(toasts->data(toasts->index(0), ToastListModel::ToastIdRole).toInt());
        // Answering one question can bring up the next that waits, hence the loop and the serial
        // read anew each time. The answer is false, so no confirmed action of an earlier test runs
        // here.
        while (notices().dialogKind() != NoticeCenter::NoDialog)
            notices().answerDialog(notices().dialogSerial(), false);
        notices().hideBanner();
    }

    void toastShowsTheMessageAndKind_data()
    {
        QTest::addColumn<QVariant>("notice");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("shownKind");
        QTest::addColumn<QString>("shownText");

        // The null kind marks the row that calls without a kind; the test tells it apart with
        // isNull(), so an empty but non-null string would not do.
        QTest::newRow("map, no kind") << QVariant(QVariantMap{{"message", "Saved"}}) << QString() << "success"
                                      << "Saved";
        QTest::newRow("text, error") << QVariant("Wrong password") << "error"
                                     << "error"
                                     << "Wrong password";
        QTest::newRow("number message") << QVariant(QVariantMap{{"message", 42}}) << "warning"
                                        << "warning"
                                        << "42";
        // The object is wrapped as it is, not turned into a map, to check that a server's JSON
        // reply can be passed on directly; its "data" is not shown.
        QTest::newRow("json reply") << QVariant::fromValue(QJsonObject{{"message", "Token 7"}, {"data", 1}}) << "info"
                                    << "info"
                                    << "Token 7";
        // A kind that is not known falls back to success, and the message is still shown.
        QTest::newRow("unknown kind") << QVariant("Hi") << "shout"
                                      << "success"
                                      << "Hi";
    }

    void toastShowsTheMessageAndKind()
    {
        QFETCH(QVariant, notice);
        QFETCH(QString, kind);
        QFETCH(QString, shownKind);
        QFETCH(QString, shownText);

        // Invoked by name with the notice alone, the way QML would call it, so the method's
        // default kind is used.
        if (kind.isNull())
            QMetaObject::invokeMethod(&notices(), "myMaterialBanner", Q_ARG(QVariant, notice));
        else
            notices().myMaterialBanner(notice, kind);
        QCOMPARE(toastMessages(), QStringList{shownText});
        QCOMPARE(notices().toasts()->kinds(), QStringList{shownKind});
        QQuickItem *toast = nullptr;
        // The item's name contains the kind, so finding it shows that the kind reached the view
        // and not only the model.
        QTRY_VERIFY((toast = item("toast_" + shownKind)));
        QCOMPARE(findItem(toast, "toastText")->property("text").toString(), shownText);
    }

    void serverFailuresBecomeErrorToasts()
    {
        // No request is made: emitting the signal tests just the connection from the provider to
        // the notice center, which the application's start must have set up.
        emit BasicApiProvider::instance().notice("error", "Server unreachable");
        QCOMPARE(toastMessages(), QStringList{"Server unreachable"});
        QCOMPARE(notices().toasts()->kinds(), QStringList{"error"});
    }

    void twoToastsStackAndEachClosesFiveSecondsAfterItAppeared()
    {
        notices().myMaterialBanner(QString("first"));
        // With the factor 0.1 this is about 200 ms. The same gap later separates the two closings,
        // and it must be long enough for the polling below to catch the moment when only the
        // second toast is left.
        QTest::qWait(UserDelays::ms(2000));
        notices().myMaterialBanner(QString("second"));
        QCOMPARE(toastMessages(), QStringList({"first", "second"}));
        QCOMPARE(notices().toasts()->rowCount(), 2);
        QQuickItem *column = item("toastColumn");
        QTRY_COMPARE(column->childItems().size(), 3); // two toasts and their repeater
        QTRY_VERIFY(column->childItems()[1]->y() > column->childItems()[0]->y());
        // The column's right edge, in window coordinates, must lie within 40 pixels of the
        // window's right side.
        QVERIFY(column->mapToScene(QPointF(column->width(), 0)).x() > window()->width() - 40);

        // The first goes about 2 s before the second: the second is still there when it does.
        QTRY_COMPARE_WITH_TIMEOUT(toastMessages(), QStringList{"second"}, limitMs);
        QTRY_COMPARE_WITH_TIMEOUT(toastMessages(), QStringList{}, limitMs);
    }

    // A notice given again while it shows is not stacked again; another kind of the same text is.
    void aNoticeRepeatedWhileShownShowsOnce()
    {
        // Five emissions of one notice leave a single toast, while the same text as a warning is
        // added as a second one.
        for (int key = 0; key < 5; ++key)
            emit BasicApiProvider::instance().notice("error", "Server Not Available!");
        notices().myMaterialBanner(QString("Server Not Available!"), "warning");
        QCOMPARE(toastMessages(), QStringList({"Server Not Available!", "Server Not Available!"}));
        QCOMPARE(notices().toasts()->kinds(), QStringList({"error", "warning"}));
        QTRY_COMPARE_WITH_TIMEOUT(toastMessages(), QStringList{}, limitMs);
        // Once the toast has gone, the same notice shows again: only those on screen hold a repeat
        // back.
        emit BasicApiProvider::instance().notice("error", "Server Not Available!");
        QCOMPARE(toastMessages(), QStringList{"Server Not Available!"});

        // Said again after another notice, it is the newest once more.
        notices().myMaterialBanner(QString("Patient Info Added Successfully"));
        // The older toast of this text gives way to the new one, so the order turns from server,
        // patient into patient, server.
        emit BasicApiProvider::instance().notice("error", "Server Not Available!");
        QCOMPARE(toastMessages(), QStringList({"Patient Info Added Successfully", "Server Not Available!"}));
    }

    void toastCloseButtonClosesItAtOnce()
    {
        notices().myMaterialBanner(QString("bye"));
        QQuickItem *close = nullptr;
        QTRY_VERIFY((close = item("toastClose")));
        QTRY_VERIFY(close->width() > 0);
        QTest::mouseClick(window(), Qt::LeftButton, {},
                          close->mapToScene(QPointF(close->width() / 2, close->height() / 2)).toPoint());
        // Compared without waiting, so that the toast's own timer cannot be what removed it.
        QCOMPARE(toastMessages(), QStringList{});
    }

    void connectionBannerHidesItselfAndNoNetworkBannerStays()
    {
        notices().networkFoundBanner("Wifi");
        QCOMPARE(notices().bannerKind(), NoticeCenter::ConnectionBanner);
        QCOMPARE(item("bannerText")->property("text").toString(), "You are Connected to Wifi");
        QCOMPARE(item("bannerButton")->property("text").toString(), "Dismiss");
        QTRY_COMPARE_WITH_TIMEOUT(notices().bannerKind(), NoticeCenter::NoBanner, limitMs);
        QTRY_VERIFY(!item("noticeBanner")->isVisible());

        int retries = 0;
        notices().showNoNetworkBanner([&retries] { ++retries; });
        QCOMPARE(notices().bannerText(), "No Network Connectivity!");
        QCOMPARE(notices().bannerButton(), "Retry");
        // Three times as long as a connection banner stays, so a banner that hid itself by the
        // same timer would be gone by now.
        QTest::qWait(3 * UserDelays::ms(NoticeCenter::connectionBannerMs));
        QCOMPARE(notices().bannerKind(), NoticeCenter::NoNetworkBanner);
        QQuickItem *retry = item("bannerButton");
        QTest::mouseClick(window(), Qt::LeftButton, {},
                          retry->mapToScene(QPointF(retry->width() / 2, retry->height() / 2)).toPoint());
        QCOMPARE(retries, 1);
        // Retry runs the callback but leaves the banner up; it goes only when it is hidden
        // explicitly.
        QCOMPARE(notices().bannerKind(), NoticeCenter::NoNetworkBanner);
        notices().hideBanner();
        QCOMPARE(notices().bannerKind(), NoticeCenter::NoBanner);
    }

    void persistentBannerAppearsAfterAMomentAndStaysUntilDismissed()
    {
        notices().myMaterialBannerHardDismiss(QVariantMap{{"message", "Token 12 assigned"}});
        // Checked straight after the call, to show that the banner comes after a delay and not at
        // once.
        QCOMPARE(notices().bannerKind(), NoticeCenter::NoBanner);
        QTRY_COMPARE(notices().bannerKind(), NoticeCenter::MessageBanner);
        QCOMPARE(notices().bannerText(), "Token 12 assigned");
        QTest::qWait(3 * UserDelays::ms(NoticeCenter::connectionBannerMs));
        QCOMPARE(notices().bannerKind(), NoticeCenter::MessageBanner);
        notices().pressBannerButton();
        QCOMPARE(notices().bannerKind(), NoticeCenter::NoBanner);
    }

    void floatingMessagesShowForTheirTime()
    {
        notices().showNetworkStatusMessage();
        QCOMPARE(notices().floatingTitle(), "Network Error");
        QCOMPARE(notices().floatingText(), "Failed to get Network Status");
        QTRY_VERIFY(item("floatingMessage")->isVisible());
        // The text becomes empty when the time is up, and the item's visibility follows it.
        QTRY_COMPARE_WITH_TIMEOUT(notices().floatingText(), QString(), limitMs);
        QTRY_VERIFY(!item("floatingMessage")->isVisible());
    }

    void cancellingAConfirmationRunsNothing_data()
    {
        QTest::addColumn<int>("style");
        QTest::addColumn<QString>("way"); // a button's objectName, "escape" or "outside"

        // Writing out the first pair fixes the element type, so the second can be a plain brace
        // list. Two styles with three ways each give six rows.
        for (const auto &[style, name] : {std::pair{ConfirmRequest::Alert, "alert"}, {ConfirmRequest::Card, "card"}}) {
            // Builds the button's objectName, such as "alertCancel", which the test passes to
            // click().
            QTest::addRow("%s cancel", name) << int(style) << QString(name) + "Cancel";
            QTest::addRow("%s escape", name) << int(style) << "escape";
            QTest::addRow("%s outside", name) << int(style) << "outside";
        }
    }

    void cancellingAConfirmationRunsNothing()
    {
        QFETCH(int, style);
        QFETCH(QString, way);

        int runs = 0;
        notices().confirm({.confirmLabel = "Delete",
                           .destructive = true,
                           .style = ConfirmRequest::Style(style),
                           .cardKind = ConfirmRequest::Delete},
                          [&runs] { ++runs; });
        const QString dialogName = style == ConfirmRequest::Card ? "cardConfirmDialog" : "alertConfirmDialog";
        QObject *dialog = window()->findChild<QObject *>(dialogName);
        QVERIFY(dialog);
        // The popup counts as opened only after its enter transition, so the key or click does not
        // arrive while it is still coming in.
        QTRY_VERIFY(dialog->property("opened").toBool());
        if (way == "escape")
            QTest::keyClick(window(), Qt::Key_Escape);
        else if (way == "outside")
            QTest::mouseClick(window(), Qt::LeftButton, {}, QPoint(5, window()->height() - 5));
        else
            click(way);
        QTRY_COMPARE(notices().dialogKind(), NoticeCenter::NoDialog);
        // The kind is cleared before the exit transition has ended, so the popup's own visibility
        // is waited for separately.
        QTRY_VERIFY(!dialog->property("visible").toBool());
        QCOMPARE(runs, 0);
    }

    void confirmingRunsTheActionOnceAndTheNextQuestionFollows()
    {
        QStringList ran;
        notices().confirm({.confirmLabel = "Logout", .destructive = true}, [&ran] { ran << "logout"; });
        // Asked while the first question is open, so it waits: the label read next is still
        // "Logout".
        notices().confirm({.confirmLabel = "Reset Tokening", .style = ConfirmRequest::Card},
                          [&ran] { ran << "reset"; });
        QCOMPARE(notices().dialogConfirmLabel(), "Logout");
        QCOMPARE(notices().dialogTitle(), "Are you sure?");
        const int first = notices().dialogSerial();
        click("alertConfirm");
        // The serial belongs to the question already answered, so this must change nothing.
        // Otherwise a double tap on "Logout" would also confirm "Reset Tokening", and ran would
        // hold two entries.
        notices().answerDialog(first, true); // a second tap on the same dialog
        QCOMPARE(ran, QStringList{"logout"});
        QCOMPARE(notices().dialogKind(), NoticeCenter::CardDialog);
        QCOMPARE(notices().dialogAccent(), QColor(0x1976D2));
        QCOMPARE(item("cardHeader")->height(), 204.0);
        // Waited for, as the card may not have its final width at the moment it becomes the
        // current dialog.
        QTRY_COMPARE(window()->findChild<QObject *>("cardConfirmDialog")->property("width").toReal(), 320.0);
        click("cardConfirm");
        QCOMPARE(ran, QStringList({"logout", "reset"}));
        QCOMPARE(notices().dialogKind(), NoticeCenter::NoDialog);
    }

    void messageDialogClosesOnlyThroughItsButton()
    {
        int okays = 0;
        notices().showMessageDialog("ACTION REQUIRED", "Please update", "Okay", [&okays] { ++okays; });
        QObject *dialog = window()->findChild<QObject *>("noticeMessageDialog");
        QTRY_VERIFY(dialog->property("opened").toBool());
        QTest::mouseClick(window(), Qt::LeftButton, {}, QPoint(5, window()->height() - 5));
        QTest::keyClick(window(), Qt::Key_Escape);
        // Gives a wrongly started closing time to show, since a dialog that stays open offers no
        // change to poll for.
        QTest::qWait(100);
        QVERIFY(dialog->property("visible").toBool());
        QCOMPARE(notices().dialogKind(), NoticeCenter::MessageDialog);
        click("messageDialogButton");
        QCOMPARE(okays, 1);
        QTRY_VERIFY(!dialog->property("visible").toBool());
    }

    void phoneCallsAndWebAddressesGoToThePlatformWhenWellFormed()
    {
        UrlRecorder recorder;
        QDesktopServices::setUrlHandler("tel", &recorder, "open");
        QDesktopServices::setUrlHandler("https", &recorder, "open");

        // The space and the hyphen are dropped and the leading plus is kept, which gives
        // tel:+919876543210.
        notices().makePhoneCall("+91 98765-43210");
        notices().launchInBrowser("https://example.org/app.apk");
        QCOMPARE(recorder.opened, QList<QUrl>({QUrl("tel:+919876543210"), QUrl("https://example.org/app.apk")}));
        QCOMPARE(toastMessages(), QStringList{});

        notices().makePhoneCall("12; rm -rf");
        notices().launchInBrowser("file:///etc/passwd");
        QCOMPARE(recorder.opened.size(), 2);
        // No handler is set here for file addresses, so the recorder's count alone would not
        // reveal one being opened; the two error toasts show that both calls were refused.
        QCOMPARE(notices().toasts()->kinds(), QStringList({"error", "error"}));

        // Handlers are set for the whole process and the recorder is local, so they are removed
        // before it goes out of scope.
        QDesktopServices::unsetUrlHandler("tel");
        QDesktopServices::unsetUrlHandler("https");
    }
};

// Both classes with Q_OBJECT live in this source file, so their meta-object code has to be
// included after them.
QTEST_MAIN(TestNotices)
#include "tst_notices.moc"
