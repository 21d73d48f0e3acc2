/*
 * Parses a server-sent event stream into FeedEvent values. Bytes may arrive cut anywhere: read
 * keeps an unfinished line in m_pending and an unfinished event in m_name and m_data until later
 * calls complete them.
 */
#include "connectivity/feed_events.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// A value that is not an array gives an empty list.
QStringList texts(const QJsonValue &value)
{
    QStringList list;
    for (const QJsonValue &item : value.toArray())
        list.append(item.toString());
    return list;
}

} // namespace

QList<FeedEvent> FeedEventReader::read(const QByteArray &bytes)
{
    QList<FeedEvent> events;
    m_pending += bytes;
    qsizetype start = 0;
    for (qsizetype end = m_pending.indexOf('\n'); end >= 0; end = m_pending.indexOf('\n', start)) {
        QByteArray line = m_pending.mid(start, end - start);
        start = end + 1;
        if (line.endsWith('\r'))
            line.chop(1);
        // A blank line closes the event collected so far.
        if (line.isEmpty()) {
            endOfEvent(events);
            continue;
        }
        if (line.startsWith(':'))
            continue;
        const qsizetype colon = line.indexOf(':');
        const QByteArray field = colon < 0 ? line : line.left(colon);
        QByteArray value = colon < 0 ? QByteArray() : line.mid(colon + 1);
        // Only one space after the colon belongs to the format; further ones are part of the
        // value.
        if (value.startsWith(' '))
            value.remove(0, 1);
        if (field == "event")
            m_name = value;
        else if (field == "data")
            m_data += m_data.isEmpty() ? value : '\n' + value;
    }
    // Drops the consumed lines: after "event: end\nda" start is 11 and "da" remains for the next
    // call.
    m_pending.remove(0, start);
    return events;
}

void FeedEventReader::endOfEvent(QList<FeedEvent> &events)
{
    // Unreadable JSON yields an empty object, so the fields fall back to 0 or empty.
    const QJsonObject data = QJsonDocument::fromJson(m_data).object();
    FeedEvent event;
    if (m_name == "ready") {
        event.kind = FeedEvent::Kind::Ready;
        event.heartbeatSeconds = data.value(QStringLiteral("heartbeatSeconds")).toInt();
        events.append(event);
    } else if (m_name == "change") {
        event.collections = texts(data.value(QStringLiteral("collections")));
        event.patientStates = texts(data.value(QStringLiteral("patientStates")));
        events.append(event);
    } else if (m_name == "end") {
        event.kind = FeedEvent::Kind::End;
        event.message = data.value(QStringLiteral("message")).toString();
        events.append(event);
    }
    // Cleared for unknown names too, so nothing leaks into the next event.
    m_name.clear();
    m_data.clear();
}
