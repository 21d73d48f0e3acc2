#include "app_driver.h"
#include "support/quick_items.h"

#include "notices/notice_center.h"
#include "notices/toast_list_model.h"
#include "notices/user_delays.h"
#include "routes/app_startup.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QPointer>
#include <QStandardPaths>
#include <QTest>

AppDriver::AppDriver() : m_engine(std::make_unique<QQmlApplicationEngine>())
{
    QStandardPaths::setTestModeEnabled(true);
    QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)).removeRecursively();
}

AppDriver::~AppDriver()
{
    m_engine.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

bool AppDriver::start(const QString &route)
{
    return startApplication(*m_engine, route) && QTest::qWaitForWindowExposed(window());
}

QQuickWindow *AppDriver::window() const
{
    return m_engine->rootObjects().isEmpty() ? nullptr
                                             : qobject_cast<QQuickWindow *>(m_engine->rootObjects().constFirst());
}

QQuickItem *AppDriver::item(const QString &name) const { return qobject_cast<QQuickItem *>(object(name)); }

QObject *AppDriver::object(const QString &name) const
{
    if (!window())
        return nullptr;
    // Pages beneath the top one may hold objects of the same name.
    if (QQuickItem *page = currentPage()) {
        if (QObject *found = findObject(page, name))
            return found;
    }
    return findObject(window()->contentItem(), name);
}

QQuickItem *AppDriver::currentPage() const
{
    QQuickItem *stack = window() ? findItem(window()->contentItem(), QStringLiteral("routeStack")) : nullptr;
    return stack ? stack->property("currentItem").value<QQuickItem *>() : nullptr;
}

QString AppDriver::currentView() const
{
    QQuickItem *page = currentPage();
    return page ? page->objectName() : QString();
}

bool AppDriver::click(const QString &name)
{
    // Guarded: the item may go while waiting (a toast that times out, a page that closes).
    const QPointer<QQuickItem> target = item(name);
    const QPointer<QQuickItem> stack = item(QStringLiteral("routeStack"));
    // A page still sliding in is not where it will be.
    const auto settled = [&] { return target && target->isVisible() && !(stack && stack->property("busy").toBool()); };
    if (!target || !QTest::qWaitFor(settled, 5000))
        return false;
    const QPointF centre = target->mapToScene(QPointF(target->width() / 2, target->height() / 2));
    QTest::mouseClick(window(), Qt::LeftButton, {}, centre.toPoint());
    return true;
}

bool AppDriver::closeToasts()
{
    // Each click removes one toast. A toast may also leave by itself, or the button found may be that
    // of a toast already on its way out, so no single click has to land: only that all are gone before
    // the last of them would have closed on its own twice over.
    const ToastListModel &toasts = *NoticeCenter::instance().toasts();
    const QDeadlineTimer deadline(2 * UserDelays::ms(ToastListModel::lifetimeMs));
    while (toasts.rowCount() > 0) {
        if (deadline.hasExpired())
            return false;
        const int before = toasts.rowCount();
        if (findItem(window()->contentItem(), QStringLiteral("toastClose")))
            click(QStringLiteral("toastClose"));
        QTest::qWaitFor([&] { return toasts.rowCount() < before; }, 500);
    }
    return true;
}

bool AppDriver::type(const QString &name, const QString &text)
{
    QQuickItem *input = item(name);
    if (!input)
        return false;
    input->forceActiveFocus();
    for (const char key : text.toLatin1())
        QTest::keyClick(window(), key);
    return true;
}
