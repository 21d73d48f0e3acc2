/*
 * Loads the QML widgets in real windows and checks their size, text, colour and response to mouse
 * and keys. Most tests go through show(), which wraps a snippet in an ApplicationWindow, keeps it
 * in m_scene and waits until it is exposed; item() then finds parts of it by object name. One
 * engine serves the whole run, while cleanup() drops the scene and resets the responsive width
 * after each test. That width is a setting of its own, apart from the real window size, so tests
 * that depend on it set it before calling show().
 */
#include "notices/notice_center.h"
#include "routes/app_startup.h"
#include "support/gallery_shot.h"
#include "support/quick_items.h"
#include "theme/app_responsive.h"
#include "theme/material_theme.h"
#include "widgets/grid_columns.h"
#include "widgets/text_avatar.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSet>
#include <QStyleHints>
#include <QtQml/qqmlextensionplugin.h>
#include <QtTest>

#include <memory>

// Links in the static QML module that `import Curavel` in show() needs.
Q_IMPORT_QML_PLUGIN(CuravelPlugin)

namespace {

// Goes through mapToScene, so the result is in window coordinates and stays right for an item that
// is moved or scaled, such as the picture zoomed to twice its size.
QPoint centreOf(QQuickItem *item) { return item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint(); }

} // namespace

class TestWidgets : public QObject
{
    Q_OBJECT

    std::unique_ptr<QQmlEngine> m_engine;
    // Declared after m_engine and so destroyed before it; QML objects must not outlive their
    // engine.
    std::unique_ptr<QObject> m_scene;

    // Null until show() has created a scene, and again after cleanup().
    QQuickWindow *window() const { return qobject_cast<QQuickWindow *>(m_scene.get()); }
    QQuickItem *item(const QString &name) const { return findItem(window()->contentItem(), name); }

    // Shows `qml` (the body of an ApplicationWindow) in a window of its own.
    void show(const QByteArray &qml, QSize size = {600, 400})
    {
        QQmlComponent component(m_engine.get());
        component.setData("import QtQuick\nimport QtQuick.Controls\nimport Curavel\nApplicationWindow {\n"
                          "visible: true; color: MaterialTheme.surface\n" +
                              qml + "\n}",
                          QUrl("qrc:/scene.qml"));
        // create() returns null when the snippet does not compile, so the pointer is checked
        // before window() is used. Resetting also destroys the scene of an earlier show().
        m_scene.reset(component.create());
        QVERIFY2(m_scene, qPrintable(component.errorString()));
        window()->resize(size);
        // Mouse clicks, key presses and grabbed pictures need a window that is really on screen.
        QVERIFY(QTest::qWaitForWindowExposed(window()));
    }

private slots:
    void initTestCase()
    {
        // Every scene is created in this engine, so it has to be prepared before the first show().
        m_engine = std::make_unique<QQmlEngine>();
        prepareQmlEngine(*m_engine);
    }

    // A QML warning (a broken binding, a missing type) fails the test that caused it.
    void init() { QTest::failOnWarning(QRegularExpression(".*")); }

    void cleanup()
    {
        // The scene goes first, so that the width change does not run through the bindings of a
        // window about to close. The width lives in a singleton and would otherwise carry over
        // into the next test.
        m_scene.reset();
        AppResponsive::instance().setWidth(0);
    }

    // The rows give the rule for initials: exactly two words yield two letters, while one or three
    // words yield only the first. A word that starts with a digit counts as X, so "12 bed" becomes
    // "XB", and empty text is X as well.
    void textAvatarShowsInitialsOnTheFirstLettersColour_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("letters");
        QTest::addColumn<QString>("colourOf");

        QTest::newRow("digit first") << "7up"
                                     << "X"
                                     << "X";
        QTest::newRow("two words") << "ravi kumar"
                                   << "RK"
                                   << "R";
        QTest::newRow("one word") << "asha"
                                  << "A"
                                  << "A";
        QTest::newRow("three words") << "ravi kumar singh"
                                     << "R"
                                     << "R";
        QTest::newRow("two words, digit first") << "12 bed"
                                                << "XB"
                                                << "X";
        QTest::newRow("empty") << ""
                               << "X"
                               << "X";
    }

    void textAvatarShowsInitialsOnTheFirstLettersColour()
    {
        QFETCH(QString, text);
        QFETCH(QString, letters);
        QFETCH(QString, colourOf);

        QCOMPARE(TextAvatar::initials(text), letters);
        // The colour follows the first initial alone: "ravi kumar" must match plain "R". This also
        // shows that case makes no difference.
        QCOMPARE(TextAvatar::color(text), TextAvatar::color(colourOf));
    }

    void textAvatarGivesEachLetterItsColourAndASmallSizeIsDrawnLarger()
    {
        // A set drops duplicates, so 26 entries mean that no two letters share a colour.
        QSet<QRgb> colours;
        for (char letter = 'a'; letter <= 'z'; ++letter)
            colours.insert(TextAvatar::color(QString(QChar(letter))).rgb());
        QCOMPARE(colours.size(), 26);

        show(R"(MyTextAvatar { objectName: "avatar"; text: "meena devi"; size: 24 })");
        // A size of 24 is drawn 48 wide, while 32 further down stays 32, so only small sizes are
        // enlarged.
        QCOMPARE(item("avatar")->width(), 48.0);
        QCOMPARE(item("avatarLetters")->property("text").toString(), "MD");
        // Changes the size on the live item, which shows that the width is bound to it and not
        // fixed at creation.
        item("avatar")->setProperty("size", 32);
        QCOMPARE(item("avatar")->width(), 32.0);
    }

    void gridCellsSpanTheirColumnsByWindowWidth_data()
    {
        QTest::addColumn<qreal>("windowWidth");
        QTest::addColumn<QList<int>>("spans"); // of OnePart, TwoPart, ThreePart, FourPart

        // The widths sit on both sides of each step. At 595 every cell still takes all 12 columns
        // and at 596 the smaller ones take 6; 896 still gives halves, and 897 gives thirds and
        // quarters.
        QTest::newRow("374") << 374.0 << QList<int>{12, 12, 12, 12};
        QTest::newRow("595") << 595.0 << QList<int>{12, 12, 12, 12};
        QTest::newRow("596") << 596.0 << QList<int>{12, 6, 6, 6};
        QTest::newRow("896") << 896.0 << QList<int>{12, 6, 6, 6};
        QTest::newRow("897") << 897.0 << QList<int>{12, 6, 4, 3};
    }

    void gridCellsSpanTheirColumnsByWindowWidth()
    {
        QFETCH(qreal, windowWidth);
        QFETCH(QList<int>, spans);

        // Only this width picks the spans. The grid itself stays 1200 wide in every row, so the
        // cell widths can be worked out directly.
        AppResponsive::instance().setWidth(windowWidth);
        show(R"(ResponsiveGrid {
            width: 1200
            OnePart { objectName: "cell1"; Rectangle { objectName: "field1"; height: 30 } }
            TwoPart { objectName: "cell2"; Rectangle { height: 30 } }
            ThreePart { objectName: "cell3"; Rectangle { height: 30 } }
            FourPart { objectName: "cell4"; Rectangle { height: 30 } }
            FourPart { objectName: "cell4b"; Rectangle { height: 30 } }
        })",
             {1200, 400});
        for (int parts = 1; parts <= 4; ++parts) {
            QQuickItem *cell = item(QStringLiteral("cell%1").arg(parts));
            // A span of 12 fills the 1200, 6 gives 600, 4 gives 400 and 3 gives 300.
            QCOMPARE(cell->width(), 1200.0 * spans[parts - 1] / 12);
            // The content is 30 high and the cell adds 5 above and 5 below.
            QCOMPARE(cell->height(), 40.0);
        }
        // The rectangle sets no width of its own; the cell stretches it to 1200 less 5 on either
        // side.
        QCOMPARE(item("field1")->width(), 1190.0);
        QCOMPARE(item("field1")->x(), 5.0);
        // Two four-part cells share a row whenever they are narrower than the whole row.
        QCOMPARE(item("cell4b")->y() == item("cell4")->y(), spans[3] < 12);
    }

    void medicinePillStacksOnlyWhenAskedOnMobile_data()
    {
        QTest::addColumn<bool>("stacking");
        QTest::addColumn<qreal>("windowWidth");
        QTest::addColumn<bool>("stacked");
        QTest::addColumn<int>("textSize");

        // Stacking needs both the flag and a mobile width, as each of the next two rows drops one
        // of them. The text size depends on the width alone and grows from 24 to 32 on a desktop.
        QTest::newRow("stacking, mobile") << true << 500.0 << true << 24;
        QTest::newRow("stacking, tablet") << true << 800.0 << false << 24;
        QTest::newRow("row, mobile") << false << 500.0 << false << 24;
        QTest::newRow("stacking, desktop") << true << 1280.0 << false << 32;
    }

    void medicinePillStacksOnlyWhenAskedOnMobile()
    {
        QFETCH(bool, stacking);
        QFETCH(qreal, windowWidth);
        QFETCH(bool, stacked);
        QFETCH(int, textSize);

        AppResponsive::instance().setWidth(windowWidth);
        show(QByteArray(R"(MedicinePill { kind: "cabin"; first: "1"; second: "2"; third: "5"; stacking: )") +
             (stacking ? "true" : "false") + " }");
        QQuickItem *first = item("pillBox0");
        QQuickItem *second = item("pillBox1");
        // Retries to give the layout time to place the boxes. Together with the next line it
        // demands that they lie either below each other or side by side, never diagonally.
        QTRY_COMPARE(second->y() > first->y(), stacked);
        QCOMPARE(second->x() > first->x(), !stacked);
        QVERIFY(first->width() >= 40 && first->height() >= 30);
        // Relies on the text being the last child of its box; an item added after it would break
        // this lookup.
        QCOMPARE(first->childItems().last()->property("font").value<QFont>().pixelSize(), textSize);
    }

    void uploadProgressShowsTheNumberAsItIs_data()
    {
        QTest::addColumn<double>("progress");
        QTest::addColumn<QString>("shown");

        // At least one decimal is shown, and further ones are kept: 50 becomes "50.0%", while
        // 33.25 is not rounded.
        QTest::newRow("none") << 0.0 << "0.0%";
        QTest::newRow("whole") << 50.0 << "50.0%";
        QTest::newRow("fraction") << 33.25 << "33.25%";
        QTest::newRow("done") << 100.0 << "100.0%";
    }

    void uploadProgressShowsTheNumberAsItIs()
    {
        QFETCH(double, progress);
        QFETCH(QString, shown);

        // QByteArray::number(50.0) writes "50", so the ".0" in the expected text must come from
        // the widget.
        show("UploadingImageArea { progress: " + QByteArray::number(progress) + " }");
        QCOMPARE(item("uploadPercent")->property("text").toString(), shown);
    }

    void genderAvatarShowsTheFigureOfTheRelation_data()
    {
        QTest::addColumn<QString>("favourOf");
        QTest::addColumn<QString>("icon");

        QTest::newRow("son of") << "S/O"
                                << "male.svg";
        QTest::newRow("daughter of") << "D/O"
                                     << "female.svg";
        QTest::newRow("wife of") << "W/O"
                                 << "female.svg";
    }

    void genderAvatarShowsTheFigureOfTheRelation()
    {
        QFETCH(QString, favourOf);
        QFETCH(QString, icon);

        // The raw string ends with the opening quote of the QML string; the closing one follows
        // the value.
        show(QByteArray(R"(MyGenderAvatar { size: 30; favourOf: ")") + favourOf.toUtf8() + "\" }");
        // Compares the file name only, so the icons may move to another folder without breaking
        // the test.
        QCOMPARE(item("genderAvatar")->property("source").toUrl().fileName(), icon);
        QCOMPARE(item("genderAvatar")->width(), 30.0);
    }

    void thumbnailIsCroppedToACircle()
    {
        show(R"(MyThumbnail { objectName: "thumb"; x: 10; y: 10; source: "qrc:/Curavel/assets/images/sduser.png" })");
        QTRY_COMPARE(item("thumb")->property("status").toInt(), 2); // Ready
        QCOMPARE(item("thumb")->width(), 40.0);
        // Ready means loaded, not yet drawn, so a short wait lets a frame with the picture reach
        // the window before the grab.
        QTest::qWait(50);
        const QImage shot = window()->grabWindow();
        const QColor background = MaterialTheme::instance().surface();
        // The thumbnail starts at 10,10 and is 40 wide, so its circle has its centre at 30,30 and
        // a radius of 20. The point 11,11 is about 27 away from that centre, well outside.
        QCOMPARE(shot.pixelColor(11, 11), background); // the corner lies outside the circle
        // Two points inside the circle are tried, because the picture itself may have the
        // background colour at one of them.
        QVERIFY(shot.pixelColor(30, 30) != background || shot.pixelColor(30, 20) != background);
    }

    void doubleTapZoomsInAndBackOut()
    {
        show(R"(ZoomDoubleTapImage { source: "qrc:/Curavel/assets/images/logo.png" })");
        QQuickItem *picture = item("zoomPicture");
        // The picture has no size until its image has loaded, and without one its centre could not
        // be clicked.
        QTRY_VERIFY(picture->width() > 0);
        QTest::mouseDClick(window(), Qt::LeftButton, {}, centreOf(picture));
        QTRY_COMPARE(picture->scale(), 2.0);
        // Lets the double-click interval run out. Otherwise the next clicks could count as more
        // taps in the same series and not as a new double tap.
        QTest::qWait(QGuiApplication::styleHints()->mouseDoubleClickInterval() + 50);
        QTest::mouseDClick(window(), Qt::LeftButton, {}, centreOf(picture));
        QTRY_COMPARE(picture->scale(), 1.0);
    }

    void tappedPictureOpensWindowWideOrHalfOnWideWindows_data()
    {
        QTest::addColumn<int>("windowWidth");
        QTest::addColumn<qreal>("zoomedWidth");

        QTest::newRow("narrow") << 800 << 800.0;
        QTest::newRow("1000") << 1000 << 1000.0;
        // Above 1000 the popup takes half the window, 640 of 1280; at exactly 1000 it is still as
        // wide as the window.
        QTest::newRow("wide") << 1280 << 640.0;
    }

    void tappedPictureOpensWindowWideOrHalfOnWideWindows()
    {
        QFETCH(int, windowWidth);
        QFETCH(qreal, zoomedWidth);

        show(
            R"(ZoomImage { objectName: "zoom"; width: 100; height: 100; source: "qrc:/Curavel/assets/images/logo.png" })",
            {windowWidth, 700});
        // The centre of the 100 by 100 picture, which lies at the window's origin.
        QTest::mouseClick(window(), Qt::LeftButton, {}, QPoint(50, 50));
        // A popup is a QObject but not a QQuickItem, so item() cannot find it and the window's
        // object tree is searched instead.
        QObject *popup = window()->findChild<QObject *>("zoomPopup");
        // `opened` turns true only when the opening transition has finished.
        QTRY_VERIFY(popup->property("opened").toBool());
        QCOMPARE(popup->property("width").toReal(), zoomedWidth);
    }

    void storedPictureHasARemoveButton()
    {
        // The snippet does the counting: its handler adds one to `removals`, a property declared
        // on the area itself, and the test reads it back after the click.
        show(R"(UploadedImageArea { property int removals: 0; folder: "patients"; fileName: "a.jpg"
                                    x: 20; y: 20; onRemoveRequested: removals++ })");
        QQuickItem *area = item("uploadedImageArea");
        // No width is given in the snippet, so 200 is the widget's own default.
        QCOMPARE(area->width(), 200.0);
        QTest::mouseClick(window(), Qt::LeftButton, {}, centreOf(item("removePicture")));
        QCOMPARE(area->property("removals").toInt(), 1);
    }

    void backKeyOnTheLoginPageWarnsThenLeaves_data()
    {
        QTest::addColumn<QString>("press");

        QTest::newRow("escape") << "escape";
        QTest::newRow("system back") << "back";
        QTest::newRow("mouse back button") << "mouse";
    }

    void backKeyOnTheLoginPageWarnsThenLeaves()
    {
        QFETCH(QString, press);

        show(R"(WrapPageWithUnfocusSafeArea { anchors.fill: parent; doubleBack: true
                    TextField { objectName: "field"; width: 200 } })");
        // With the focus in a text field the key goes there first, so the test also shows that the
        // page still gets it.
        item("field")->forceActiveFocus();
        const auto pressBack = [&] {
            if (press == "mouse")
                QTest::mouseClick(window(), Qt::BackButton, {}, QPoint(100, 20));
            else
                QTest::keyClick(window(), press == "escape" ? Qt::Key_Escape : Qt::Key_Back);
        };
        // Qt.quit() in QML arrives as this signal on the engine, so leaving can be counted.
        QSignalSpy quit(m_engine.get(), &QQmlEngine::quit);
        // The notice centre is a singleton, so the warning from the previous row may still be
        // showing. An empty message replaces it; without that, the text check below could pass on
        // the old warning.
        NoticeCenter::instance().showTimedMessage(QString(), 1);
        QTRY_COMPARE(NoticeCenter::instance().floatingText(), QString());

        pressBack();
        // The first press may only warn, and the second must quit exactly once.
        QCOMPARE(NoticeCenter::instance().floatingText(), "Press back again to exit");
        QCOMPARE(quit.size(), 0);
        pressBack();
        QCOMPARE(quit.size(), 1);
    }

    void backKeyElsewhereDoesNothing()
    {
        show(R"(WrapPageWithUnfocusSafeArea { anchors.fill: parent })");
        QSignalSpy quit(m_engine.get(), &QQmlEngine::quit);
        // Two presses, because that is what it takes to leave when doubleBack is set; here it is
        // not.
        QTest::keyClick(window(), Qt::Key_Escape);
        QTest::keyClick(window(), Qt::Key_Escape);
        QCOMPARE(quit.size(), 0);
    }

    // Every element once, with notices and each dialog over it, in both themes and at a desktop and
    // a phone width. Set CURAVEL_GALLERY_DIR to keep the pictures.
    void galleryRendersInBothThemes_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::addColumn<QSize>("size");

        QTest::newRow("light desktop") << false << QSize(1280, 900);
        QTest::newRow("dark desktop") << true << QSize(1280, 900);
        QTest::newRow("light phone") << false << QSize(390, 1400);
        QTest::newRow("dark phone") << true << QSize(390, 1400);
    }

    // No picture is compared with a stored one. A row fails on a QML warning, on a scene that does
    // not load or on a shot that saveGalleryShot() reports as failed.
    void galleryRendersInBothThemes()
    {
        QFETCH(bool, dark);
        QFETCH(QSize, size);

        // Theme and width are set before the scene exists, so everything is built with them from
        // the start. The width equals the real window width here, as it would in use.
        MaterialTheme::instance().setDark(dark);
        AppResponsive::instance().setWidth(size.width());
        // The NoticeHost comes after the Flickable as its sibling, so notices and dialogs are
        // painted over the page and do not scroll with it. The `page.width - 32` in the snippet
        // takes off the column's padding of 16 on both sides, which leaves 358 of a 390 wide
        // phone.
        show(R"(
            Flickable {
                anchors.fill: parent
                contentHeight: page.implicitHeight
                Column {
                    id: page
                    width: parent.width
                    padding: 16
                    spacing: 16
                    MyCard {
                        width: page.width - 32
                        showTitle: true
                        title: "Patient"
                        icon: "qrc:/Curavel/assets/icons/edit.svg"
                        OnePart { Rectangle { height: 36; radius: 5; color: "transparent"; border.color: MaterialTheme.outline
                                              Text { anchors.centerIn: parent; text: "OnePart"; color: MaterialTheme.onSurface } } }
                        TwoPart { Rectangle { height: 36; radius: 5; color: "transparent"; border.color: MaterialTheme.outline } }
                        TwoPart { Rectangle { height: 36; radius: 5; color: "transparent"; border.color: MaterialTheme.outline } }
                        ThreePart { Rectangle { height: 36; radius: 5; color: "transparent"; border.color: MaterialTheme.outline } }
                        ThreePart { Rectangle { height: 36; radius: 5; color: "transparent"; border.color: MaterialTheme.outline } }
                        ThreePart { Rectangle { height: 36; radius: 5; color: "transparent"; border.color: MaterialTheme.outline } }
                        FourPart { Rectangle { height: 36; radius: 5; color: "transparent"; border.color: MaterialTheme.outline } }
                        FourPart { Rectangle { height: 36; radius: 5; color: "transparent"; border.color: MaterialTheme.outline } }
                        FourPart { Rectangle { height: 36; radius: 5; color: "transparent"; border.color: MaterialTheme.outline } }
                        FourPart { Rectangle { height: 36; radius: 5; color: "transparent"; border.color: MaterialTheme.outline } }
                    }
                    Flow {
                        width: page.width - 32
                        spacing: 12
                        RmButton { width: 180; label: "Save" }
                        RmButton { width: 180; label: "Save"; buttonState: ButtonState.Loading }
                        RmButton { width: 180; label: "Save"; buttonState: ButtonState.Fail }
                        RmButton { width: 180; label: "Save"; buttonState: ButtonState.Success }
                    }
                    Flow {
                        width: page.width - 32
                        spacing: 12
                        MedicinePill { kind: "cabin"; first: "1"; second: "0"; third: "1" }
                        MedicinePill { kind: "sachit"; first: "2"; second: "1"; third: "5"; stacking: true }
                        MedicinePill { kind: "vial"; first: "10"; second: "ml"; third: "3" }
                    }
                    Flow {
                        width: page.width - 32
                        spacing: 12
                        MyGenderAvatar { favourOf: "S/O"; size: 40 }
                        MyGenderAvatar { favourOf: "D/O"; size: 40 }
                        MyTextAvatar { text: "ravi kumar" }
                        MyTextAvatar { text: "7 bed"; shape: MyTextAvatar.Shape.Rounded }
                        MyTextAvatar { text: "zoya"; shape: MyTextAvatar.Shape.Square; size: 20 }
                        MyThumbnail { source: "qrc:/Curavel/assets/images/sduser.png" }
                        ListTrailingIcon {}
                    }
                    Flow {
                        width: page.width - 32
                        spacing: 16
                        UploadImageArea {}
                        UploadingImageArea { progress: 33.25 }
                        UploadingImageArea { progress: 70 }
                        ZoomImage { width: 120; height: 120; fillMode: Image.PreserveAspectFit
                                    source: "qrc:/Curavel/assets/images/sdreport.png" }
                    }
                    Row {
                        spacing: 16
                        EmptyFailureNoInternetView { width: 280; height: 260; title: "Network Error"; text: "Internet not found !!"
                                                     animation: Component { NoInternetAnimation {} } }
                        EmptyFailureNoInternetView { width: 280; height: 260; title: "Content unavailable"; text: "Content not found"
                                                     animation: Component { EmptyContentAnimation {} } }
                    }
                }
            }
            NoticeHost { anchors.fill: parent }
        )",
             size);

        NoticeCenter &notices = NoticeCenter::instance();
        // Adds the width to the name: "notices" at 1280 becomes "notices-1280", so desktop and
        // phone shots stay apart.
        const auto shoot = [&](const QString &name) {
            QVERIFY(saveGalleryShot(window(), name + "-" + QString::number(size.width()), 400));
        };

        // Banners take either a map with a "message" or a plain string with a kind, and both forms
        // are used here. None is closed before the first shot, so they appear together.
        notices.myMaterialBanner(QVariantMap{{"message", "Patient saved"}});
        notices.myMaterialBanner(QString("Token could not be assigned"), "error");
        notices.myMaterialBanner(QString("Printer is busy"), "warning");
        notices.myMaterialBanner(QString("New version available"), "info");
        notices.networkFoundBanner("Wifi");
        notices.showNetworkStatusMessage();
        shoot("notices");
        notices.showNoNetworkBanner([] {});
        notices.showTimedMessage("Press back again to exit", 4000);
        shoot("no-network");
        // Takes the no-network banner away so that it does not cover the dialogs that follow.
        notices.hideBanner();

        // The designated initialisers must keep the order in which ConfirmRequest declares its
        // fields; those left out take their defaults.
        notices.confirm({.message = "You won't be able to revert this!", .confirmLabel = "Delete", .destructive = true},
                        [] {});
        shoot("alert");
        // Each dialog is answered before the next one is opened, and the serial is read afresh
        // each time because it belongs to the dialog now showing. The callbacks are empty, so
        // nothing depends on the answer.
        notices.answerDialog(notices.dialogSerial(), false);
        notices.confirm({.message = "You won't be able to revert this!",
                         .confirmLabel = "Delete",
                         .style = ConfirmRequest::Card,
                         .cardKind = ConfirmRequest::Delete},
                        [] {});
        shoot("card-delete");
        notices.answerDialog(notices.dialogSerial(), false);
        // Leaves out the message, so this shot shows the accept card with the default text.
        notices.confirm({.confirmLabel = "Accept", .style = ConfirmRequest::Card, .cardKind = ConfirmRequest::Accept},
                        [] {});
        shoot("card-accept");
        notices.answerDialog(notices.dialogSerial(), false);
        notices.showMessageDialog("Release Note: V1.0.1", "Faster token printing.\nFixed the patient search.", "Okay",
                                  [] {});
        shoot("message");
        notices.answerDialog(notices.dialogSerial(), false);

        ToastListModel *toasts = notices.toasts();
        // Takes the id from row 0 on every pass, since closing a toast moves the others up. The
        // toasts belong to the singleton and would otherwise show up in the next row's pictures.
        while (toasts->rowCount() > 0)
            toasts->close(toasts->data(toasts->index(0), ToastListModel::ToastIdRole).toInt());
        // The scene goes before the theme changes, so no window is recoloured on its way out.
        // cleanup() does not touch the theme, so it is set here and ends up dark whichever row
        // ran.
        m_scene.reset();
        MaterialTheme::instance().setDark(true);
    }
};

QTEST_MAIN(TestWidgets)
#include "tst_widgets.moc"
