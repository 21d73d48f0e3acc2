#pragma once

#include "connectivity/feed_events.h"

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

#include <chrono>

class QNetworkReply;
class QQmlEngine;
class QJSEngine;

// The camp's change stream, one per login: open() once signed in, close() at logout. While it is
// live the lists hear right after each commit which collections changed (changed) and read nothing
// on their own; once it is (re)opened, and every minute while it is down, every list reads its page
// again conditionally (readAgain), which costs a "not modified" when nothing changed. A dropped or
// refused stream is opened again after a growing pause; a stream that says the login ended (or a
// refused token) ends the session through loginEnded.
class ChangeFeed : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool live READ live NOTIFY liveChanged)
    Q_PROPERTY(bool open READ isOpen NOTIFY liveChanged)

public:
    struct Timings
    {
        std::chrono::milliseconds firstRetry{1000};
        std::chrono::milliseconds longestRetry{30000};
        std::chrono::milliseconds pollWhileDown{60000};
        // How long a stream may stay silent before its ready event has said its heartbeat.
        std::chrono::milliseconds silenceBeforeReady{60000};
    };

    explicit ChangeFeed(QObject *parent);

    static ChangeFeed &instance();
    static ChangeFeed *create(QQmlEngine *, QJSEngine *);

    // Opens the stream unless it is open (or reopening) already.
    void open();
    // Ends the stream and every retry and poll: the desk is logged out.
    void close();

    // The stream is open and has said it is ready.
    bool live() const { return m_live; }
    // The desk wants the stream: it is live, or being opened again.
    bool isOpen() const { return m_wanted; }

    // Tests shorten the pauses so that none waits real seconds.
    void setTimings(const Timings &timings);
    // Tests that follow a screen's exact requests keep the stream shut: its reads would mix in.
    void keepShut(bool shut) { m_shut = shut; }

signals:
    void liveChanged();
    void changed(const QStringList &collections, const QStringList &patientStates);
    void readAgain();
    void loginEnded(const QString &message);

private:
    void connectStream();
    void readStream();
    void streamEnded();
    void retryLater(std::chrono::milliseconds pause);
    void setLive(bool live);

    Timings m_timings;
    bool m_shut = false;
    bool m_wanted = false;
    bool m_live = false;
    QPointer<QNetworkReply> m_reply;
    FeedEventReader m_events;
    QString m_endMessage;
    std::chrono::milliseconds m_nextRetry{0};
    QTimer m_retry;
    QTimer m_silence;
    QTimer m_poll;
};
