/*
 * Relays loopback connections to a target and can cut those that carry the change stream. Each
 * accepted client is paired with its own socket to the target. The client's bytes are scanned for
 * the feed request, which marks the pair as a stream for cutStreams() to find; either side closing
 * ends the pair.
 */
#include "support/stream_cutter.h"

#include <QTcpSocket>

StreamCutter::StreamCutter(const QUrl &target, QObject *parent) : QObject(parent), m_target(target)
{
    // No port is named, so the system picks a free one, which url() reports.
    m_server.listen(QHostAddress::LocalHost);
    connect(&m_server, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket *client = m_server.nextPendingConnection())
            relay(client);
    });
}

QUrl StreamCutter::url() const
{
    QUrl url = m_target;
    url.setPort(m_server.serverPort());
    return url;
}

void StreamCutter::cutStreams(bool refuse)
{
    m_refuse = refuse;
    // A copy is walked because drop() takes the pair out of m_pairs.
    const QList<Pair *> pairs = m_pairs;
    for (Pair *pair : pairs)
        if (pair->stream)
            drop(*pair);
}

void StreamCutter::relay(QTcpSocket *client)
{
    auto *pair = new Pair{client, new QTcpSocket(this)};
    m_pairs.append(pair);
    client->setParent(this);
    pair->target->connectToHost(m_target.host(), quint16(m_target.port()));
    // On loopback this is at once; the client's first bytes then go straight on.
    pair->target->waitForConnected(1000);
    connect(client, &QTcpSocket::readyRead, this, [this, pair] {
        const QByteArray bytes = pair->client->readAll();
        if (bytes.contains("GET /curavel/_feed")) {
            pair->stream = true;
            ++m_streamsSeen;
            if (m_refuse)
                return drop(*pair);
        }
        pair->target->write(bytes);
    });
    connect(pair->target, &QTcpSocket::readyRead, this, [pair] {
        if (pair->client)
            pair->client->write(pair->target->readAll());
    });
    for (QTcpSocket *side : {pair->client.data(), pair->target.data()})
        connect(side, &QTcpSocket::disconnected, this, [this, pair] { drop(*pair); });
}

void StreamCutter::drop(Pair &pair)
{
    for (QTcpSocket *side : {pair.client.data(), pair.target.data()})
        if (side) {
            // Disconnected first, since abort() can emit disconnected and enter drop() again for
            // the same pair.
            side->disconnect(this);
            side->abort();
            side->deleteLater();
        }
    m_pairs.removeOne(&pair);
    delete &pair;
}
