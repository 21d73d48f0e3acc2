#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QTcpServer>
#include <QUrl>

class QTcpSocket;

// A loopback TCP relay for client tests that stands for a network that drops long-lived connections:
// it passes every connection's bytes both ways to `target` unchanged, and drops on demand the ones
// that carry the change stream, so that the client's plain requests go on while its stream is gone.
class StreamCutter : public QObject
{
    Q_OBJECT

public:
    explicit StreamCutter(const QUrl &target, QObject *parent = nullptr);

    QUrl url() const;
    // Closes the open change streams and, while `refuse` holds, every one that opens later.
    void cutStreams(bool refuse);
    // Lets change streams through again.
    void allowStreams() { m_refuse = false; }
    // How many change streams have passed so far.
    int streamsSeen() const { return m_streamsSeen; }

private:
    struct Pair
    {
        QPointer<QTcpSocket> client;
        QPointer<QTcpSocket> target;
        bool stream = false;
    };
    void relay(QTcpSocket *client);
    void drop(Pair &pair);

    QUrl m_target;
    QTcpServer m_server;
    QList<Pair *> m_pairs;
    bool m_refuse = false;
    int m_streamsSeen = 0;
};
