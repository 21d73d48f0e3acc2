/*
 * Runs one keyboard walk for each data row: the dashboard, then each screen with a menu placement,
 * a path and a valid view. Each row starts its own AppDriver but shares one camp server. After
 * sign-in the test waits for the page to settle, gathers its controls once from the item tree,
 * then presses Tab repeatedly and notes which controls held the focus. Controls that were never
 * reached are named in the failure message.
 */
#include "lists/list_page_controller.h"
#include "navigation/main_binding.h"
#include "routes/screen_table.h"
#include "support/app_driver.h"
#include "support/camp_server.h"
#include "support/key_desk.h"
#include "support/quick_items.h"
#include "support/signed_in.h"

#include <QQuickItem>
#include <QSet>
#include <QtQml/qqmlextensionplugin.h>
#include <QtTest>

#include <memory>

Q_IMPORT_QML_PLUGIN(CuravelPlugin)

namespace {

constexpr int serverMs = 30000;

// Climbs the parents starting with the item itself, so an item is inside itself, and focus on an
// inner part of a control counts for that control. A null item gives false.
bool inside(const QQuickItem *item, const QQuickItem *ancestor)
{
    for (const QQuickItem *at = item; at; at = at->parentItem()) {
        if (at == ancestor)
            return true;
    }
    return false;
}

// inherits() goes up the class chain by name, so a QML type built on ListView matches too.
bool isList(const QQuickItem *item) { return item->inherits("QQuickListView"); }

// The controls Tab should reach on `page`: shown, enabled, taking Tab focus, and not a row's own
// buttons (a list is one stop, its rows are walked with the arrows).
void collectControls(QQuickItem *item, QList<QQuickItem *> &controls, bool inRows = false)
{
    // Returning here skips the children as well: nothing below a hidden or disabled item is
    // expected to take focus.
    if (!item->isVisible() || !item->isEnabled())
        return;
    if (item->activeFocusOnTab() && !inRows && item->width() > 0 && item->height() > 0)
        controls.append(item);
    // The list itself was tested above with the caller's inRows, so it still counts as a stop;
    // only what lies below it is left out.
    const bool rows = inRows || isList(item);
    for (QQuickItem *child : item->childItems())
        collectControls(child, controls, rows);
}

// What the ring should outline for the focused item: a list's current row, else the item.
QQuickItem *outlined(QQuickItem *focused)
{
    // A list without a current row gives null, and the caller then skips the ring check.
    if (focused && isList(focused))
        return focused->property("currentItem").value<QQuickItem *>();
    return focused;
}

} // namespace

// The dashboard and every menu screen, opened alone as the demo administrator: Tab from where the
// keyboard starts
// reaches each enabled control on the page, and at every stop the focus ring is shown around what
// holds the focus.
class TestKeyboardReach : public QObject
{
    Q_OBJECT

    std::unique_ptr<CampServer> m_server;

private slots:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        START_CAMP_SERVER_FOR_CLIENT(m_server);
    }

    void tabReachesEveryControl_data()
    {
        QTest::addColumn<QString>("route");
        QTest::addColumn<QString>("controller");
        QTest::newRow("/dashboard") << "/dashboard"
                                    << "DashboardController";
        for (const Screen &screen : ScreenTable::screens()) {
            if (screen.menu.placement != Screen::Placement::None && !screen.path.isEmpty() && screen.view.isValid())
                QTest::newRow(qPrintable(screen.path)) << screen.path << screen.controllerName;
        }
    }

    void tabReachesEveryControl()
    {
        QFETCH(QString, route);
        QFETCH(QString, controller);
        AppDriver app;
        QVERIFY(openSignedIn(app, *m_server, m_server->demoUser(), route));
        QQuickItem *stack = app.item("routeStack");
        QTRY_VERIFY(!stack->property("busy").toBool());
        // A controller that is not a list page casts to null and needs no wait.
        if (auto *list = qobject_cast<ListPageController *>(MainBinding::instance().existing(controller)))
            QTRY_VERIFY_WITH_TIMEOUT(!list->tab1()->isLoading(), serverMs);
        QTest::qWait(200);
        QQuickItem *page = stack->property("currentItem").value<QQuickItem *>();
        QVERIFY(page);
        QList<QQuickItem *> controls;
        collectControls(page, controls);

        QQuickWindow *window = app.window();
        QQuickItem *root = window->contentItem();
        // The climb passes contentItem, so a ring placed beside the page content is found too.
        while (root->parentItem())
            root = root->parentItem();
        QQuickItem *ring = findItem(root, QStringLiteral("focusRing"));
        QVERIFY(ring);
        KeyDesk keys(window);
        QSet<QQuickItem *> reached;
        // Twelve controls allow 46 presses. The focus is read before each press, so the starting
        // stop counts, and a focus caught in a loop still ends the test.
        for (int press = 0; press < 3 * int(controls.size()) + 10; ++press) {
            QQuickItem *focused = window->activeFocusItem();
            for (QQuickItem *control : controls) {
                if (inside(focused, control))
                    reached.insert(control);
            }
            if (QQuickItem *target = outlined(focused); target && inside(focused, page)) {
                QTRY_VERIFY(ring->isVisible());
                // The ring and its target may have different parents, so both are compared in
                // scene coordinates.
                const QRectF around = ring->mapRectToScene(QRectF(0, 0, ring->width(), ring->height()));
                const QRectF shown = target->mapRectToScene(QRectF(0, 0, target->width(), target->height()));
                QVERIFY2(around.contains(shown), qPrintable(focused->objectName()));
            }
            keys.key(Qt::Key_Tab);
        }
        QStringList missed;
        for (QQuickItem *control : controls) {
            if (!reached.contains(control))
                missed << (control->objectName().isEmpty() ? QString::fromLatin1(control->metaObject()->className())
                                                           : control->objectName());
        }
        QVERIFY2(missed.isEmpty(), qPrintable(missed.join(", ")));
    }
};

QTEST_MAIN(TestKeyboardReach)
#include "tst_keyboard_reach.moc"
