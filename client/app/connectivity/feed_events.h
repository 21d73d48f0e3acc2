#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// What a desk hears on the camp's change stream: the stream is live (and how long it may stay
// silent), these collections (and patient queue states) changed, or the login ended.
struct FeedEvent
{
    enum class Kind { Ready, Change, End };
    Kind kind = Kind::Change;
    int heartbeatSeconds = 0;  // Ready
    QStringList collections;   // Change: the `useModel` names
    QStringList patientStates; // Change: "registered", "tokened", ... "edited"
    QString message;           // End: what a request would now be answered
};

// Reads the event stream as its bytes come: complete events are returned as soon as their closing
// blank line has arrived, the rest waits for the next bytes. Comments (the heartbeat) and events of
// other names are skipped.
class FeedEventReader
{
public:
    QList<FeedEvent> read(const QByteArray &bytes);

private:
    void endOfEvent(QList<FeedEvent> &events);

    QByteArray m_pending; // an unfinished line
    QByteArray m_name;
    QByteArray m_data;
};
