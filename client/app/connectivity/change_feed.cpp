#include "connectivity/change_feed.h"

#include "lifetime/app_instance.h"
#include "network/basic_api_provider.h"

#include <QNetworkReply>

#include <algorithm>

namespace {

constexpr int unauthorisedStatus = 401;
const QString invalidToken = QStringLiteral("Invalid Token");

} // namespace

ChangeFeed::ChangeFeed(QObject *parent) : QObject(parent)
{
    m_retry.setSingleShot(true);
    connect(&m_retry, &QTimer::timeout, this, &ChangeFeed::connectStream);
    // A stream that went silent for twice its heartbeat is gone, though no connection said so.
    m_silence.setSingleShot(true);
    connect(&m_silence, &QTimer::timeout, this, [this] {
        if (m_reply)
            m_reply->abort();
    });
    connect(&m_poll, &QTimer::timeout, this, &ChangeFeed::readAgain);
    setTimings(m_timings);
}

ChangeFeed &ChangeFeed::instance() { return appInstance<ChangeFeed>(); }

ChangeFeed *ChangeFeed::create(QQmlEngine *, QJSEngine *) { return qmlAppInstance<ChangeFeed>(); }

void ChangeFeed::setTimings(const Timings &timings)
{
    m_timings = timings;
    m_nextRetry = timings.firstRetry;
    m_poll.setInterval(timings.pollWhileDown);
}

void ChangeFeed::open()
{
    if (m_wanted || m_shut)
        return;
    m_wanted = true;
    m_nextRetry = m_timings.firstRetry;
    emit liveChanged();
    m_poll.start();
    connectStream();
}

void ChangeFeed::close()
{
    if (!m_wanted)
        return;
    m_wanted = false;
    m_retry.stop();
    m_silence.stop();
    m_poll.stop();
    if (QNetworkReply *reply = m_reply) {
        m_reply.clear();
        // Nothing of the ending stream is heard any more.
        reply->disconnect(this);
        reply->abort();
        reply->deleteLater();
    }
    setLive(false);
    emit liveChanged();
}

void ChangeFeed::connectStream()
{
    if (!m_wanted || m_reply)
        return;
    m_events = FeedEventReader();
    m_endMessage.clear();
    m_reply = BasicApiProvider::instance().openChangeStream();
    if (!m_reply)
        return retryLater(m_timings.longestRetry); // no valid settings yet
    connect(m_reply, &QNetworkReply::readyRead, this, &ChangeFeed::readStream);
    connect(m_reply, &QNetworkReply::finished, this, &ChangeFeed::streamEnded);
    m_silence.start(m_timings.silenceBeforeReady);
}

void ChangeFeed::readStream()
{
    // A refusal's body is an envelope, not events; it is handled once the reply ends.
    if (m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() != 200)
        return;
    m_silence.start();
    for (const FeedEvent &event : m_events.read(m_reply->readAll())) {
        switch (event.kind) {
        case FeedEvent::Kind::Ready:
            m_silence.setInterval(std::chrono::seconds(2 * std::max(1, event.heartbeatSeconds)));
            m_silence.start();
            m_nextRetry = m_timings.firstRetry;
            setLive(true);
            // Whatever was committed while there was no stream is read now.
            emit readAgain();
            break;
        case FeedEvent::Kind::Change: emit changed(event.collections, event.patientStates); break;
        case FeedEvent::Kind::End: m_endMessage = event.message; break;
        }
    }
}

void ChangeFeed::streamEnded()
{
    QNetworkReply *reply = m_reply;
    m_reply = nullptr;
    reply->deleteLater();
    m_silence.stop();
    setLive(false);
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (!m_endMessage.isEmpty() || status == unauthorisedStatus) {
        const QString message = m_endMessage.isEmpty() ? invalidToken : m_endMessage;
        close();
        emit loginEnded(message);
        return;
    }
    // A full server names its own pause; otherwise each failed try waits twice as long as the last.
    const QByteArray retryAfter = reply->rawHeader("retry-after");
    bool named = false;
    const int seconds = retryAfter.toInt(&named);
    retryLater(named && seconds > 0 ? std::chrono::milliseconds(std::chrono::seconds(seconds)) : m_nextRetry);
    m_nextRetry = std::min(m_nextRetry * 2, m_timings.longestRetry);
}

void ChangeFeed::retryLater(std::chrono::milliseconds pause)
{
    if (m_wanted)
        m_retry.start(pause);
}

void ChangeFeed::setLive(bool live)
{
    if (live == m_live)
        return;
    m_live = live;
    // Lists poll only while the stream is down.
    if (live)
        m_poll.stop();
    else if (m_wanted)
        m_poll.start();
    emit liveChanged();
}
