#pragma once

#include <QPointer>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QString>

#include <memory>

// The whole client in the test process, driven like a user would: items found by objectName, clicked,
// typed into. The local stores live in the test-mode data folder, emptied before each start.
class AppDriver
{
public:
    AppDriver();
    ~AppDriver();

    bool start(const QString &route);
    QQuickWindow *window() const;
    // The item called `name`, on the top page first, then anywhere in the window; nullptr when there
    // is none.
    QQuickItem *item(const QString &name) const;
    // The object called `name`, an item or not (a popup, a dialog), found the same way.
    QObject *object(const QString &name) const;
    // The objectName of the page on top of the route stack.
    QString currentView() const;
    // Clicks the centre of a visible item; false when it is missing or hidden.
    bool click(const QString &name);
    // Closes every toast on screen with its close button, as a user would to reach what lies beneath.
    bool closeToasts();
    // Focuses a text input and types `text` (plain ASCII) into it key by key.
    bool type(const QString &name, const QString &text);

private:
    QQuickItem *currentPage() const;

    std::unique_ptr<QQmlApplicationEngine> m_engine;
};
