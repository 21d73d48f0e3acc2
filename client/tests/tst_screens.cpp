#include "forms/entry/form_list_controller.h"
#include "navigation/main_binding.h"
#include "support/app_driver.h"
#include "support/camp_server.h"
#include "support/signed_in.h"

#include <QDir>
#include <QFont>
#include <QQuickItem>
#include <QRegularExpression>
#include <QtQml/qqmlextensionplugin.h>
#include <QtTest>

#include <memory>

Q_IMPORT_QML_PLUGIN(CuravelPlugin)

// The list screens and their entry form drawn on a wide and a narrow window, with their rows from
// the demo camp and without a warning from their views. The pictures go to CURAVEL_SCREENSHOTS
// when it names a folder, for a person to look at.
class TestScreens : public QObject
{
    Q_OBJECT

    std::unique_ptr<CampServer> m_server;

    void grab(AppDriver &app, const QString &name)
    {
        const QImage image = app.window()->grabWindow();
        QVERIFY(!image.isNull());
        const QString folder = qEnvironmentVariable("CURAVEL_SCREENSHOTS");
        if (!folder.isEmpty())
            QVERIFY(image.save(QDir(folder).filePath(name + ".png")));
    }

private slots:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        START_CAMP_SERVER_FOR_CLIENT(m_server);
    }

    void screenAndFormAreDrawn_data()
    {
        QTest::addColumn<QString>("route");
        QTest::addColumn<QString>("controller");
        QTest::addColumn<QString>("view");
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("addCaption"); // empty: the round "+" button
        for (const int width : {1280, 700}) {
            const QByteArray suffix = "@" + QByteArray::number(width);
            QTest::newRow("case takers" + suffix) << "/doctor"
                                                  << "DoctorController"
                                                  << "doctorView" << width << "Add New";
            QTest::newRow("new patients" + suffix) << "/pre-register"
                                                   << "PreRegisterController"
                                                   << "preRegisterView" << width << "";
            QTest::newRow("medicines" + suffix) << "/medicine-distance"
                                                << "MedicineDistanceController"
                                                << "medicineDistanceView" << width << "";
        }
    }

    void screenAndFormAreDrawn()
    {
        QFETCH(QString, route);
        QFETCH(QString, controller);
        QFETCH(QString, view);
        QFETCH(int, width);
        QFETCH(QString, addCaption);
        QTest::failOnWarning(QRegularExpression("qrc:/Curavel/app/(screens|patients|forms|lists|widgets)/"));

        AppDriver app;
        QVERIFY(openSignedIn(app, *m_server, m_server->demoUser(), route));
        app.window()->resize(width, 800);
        QTRY_COMPARE(app.currentView(), view);
        auto *screen = qobject_cast<FormListController *>(MainBinding::instance().existing(controller));
        QVERIFY(screen);
        QTRY_VERIFY_WITH_TIMEOUT(!screen->tab1()->isLoading() && screen->tab1()->rows()->count() > 0, 30000);
        QTest::qWait(300); // the pictures of the rows
        grab(app, route.mid(1) + "_" + QString::number(width));

        // The add button: its caption, or the round "+" (its tooltip says "Add New"); under the last row, when the
        // list is scrolled to its end, it covers nothing.
        QQuickItem *add = app.item("addNewButton");
        QCOMPARE(add->property("text").toString(), addCaption);
        QCOMPARE(add->property("font").value<QFont>().capitalization(), QFont::MixedCase);
        if (addCaption.isEmpty())
            QCOMPARE(add->width(), add->height());
        QQuickItem *rows = app.item("rowsTab1");
        // Scrolled as far as a user can (the room under the rows included); rows of different heights
        // settle there after a few layouts.
        const auto lastRowClear = [&] {
            const auto number = [&](const char *name) { return rows->property(name).toReal(); };
            rows->setProperty("contentY",
                              number("originY") + number("contentHeight") + number("bottomMargin") - number("height"));
            QQuickItem *last = nullptr;
            QMetaObject::invokeMethod(rows, "itemAtIndex", Q_RETURN_ARG(QQuickItem *, last),
                                      Q_ARG(int, screen->tab1()->rows()->count() - 1));
            return last && last->mapToScene(QPointF(0, last->height())).y() <= add->mapToScene(QPointF(0, 0)).y();
        };
        QTRY_VERIFY(lastRowClear());

        QVERIFY(app.click("addNewButton"));
        QTRY_COMPARE(app.currentView(), "commonAreaView");
        // The form opens with its first field taking what is typed.
        QTRY_VERIFY(app.window()->activeFocusItem() && app.window()->activeFocusItem()->objectName().endsWith("Input"));
        QVERIFY(app.click("saveFormButton")); // shows the checks of the empty form
        QTest::qWait(300);
        grab(app, route.mid(1) + "_form_" + QString::number(width));
        QTest::keyClick(app.window(), Qt::Key_Escape);
        QTRY_COMPARE(app.currentView(), view);
    }
};

QTEST_MAIN(TestScreens)
#include "tst_screens.moc"
