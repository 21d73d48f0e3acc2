#pragma once

#include "support/http_request.h"

#include <QByteArray>
#include <QObject>
#include <QTcpServer>
#include <QUrl>

class QTcpSocket;

// A loopback HTTP/1.1 endpoint for client tests: it listens on a free port and hands every whole request
// to answer(), one request per connection.
class LoopbackHttpServer : public QObject
{
    Q_OBJECT

public:
    QUrl url() const;

protected:
    explicit LoopbackHttpServer(QObject *parent);

    virtual void answer(QTcpSocket &socket, const HttpRequest &request) = 0;
    // Writes a reply with `headers` (extra lines, each ending in "\r\n") and closes the connection.
    static void writeReply(QTcpSocket &socket, int status, const QByteArray &headers, const QByteArray &body);

private:
    void serve(QTcpSocket *socket);

    QTcpServer m_server;
};
