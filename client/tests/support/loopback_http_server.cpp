/*
 * Listens from construction on and turns the bytes of each connection into a call of answer(),
 * which a subclass implements. The subclass may reply at once or later, through writeReply().
 */
#include "loopback_http_server.h"

#include <QTcpSocket>

#include <memory>

LoopbackHttpServer::LoopbackHttpServer(QObject *parent) : QObject(parent)
{
    if (!m_server.listen(QHostAddress::LocalHost))
        qFatal("The test HTTP endpoint cannot listen: %s", qUtf8Printable(m_server.errorString()));
    connect(&m_server, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket *socket = m_server.nextPendingConnection())
            serve(socket);
    });
}

QUrl LoopbackHttpServer::url() const { return QUrl(QStringLiteral("http://127.0.0.1:%1").arg(m_server.serverPort())); }

void LoopbackHttpServer::serve(QTcpSocket *socket)
{
    connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    // The slot owns this buffer together with its connection, so a request arriving in several
    // pieces adds up from one readyRead to the next.
    auto buffer = std::make_shared<QByteArray>();
    connect(socket, &QTcpSocket::readyRead, this, [this, socket, buffer] {
        buffer->append(socket->readAll());
        if (const std::optional<HttpRequest> request = HttpRequest::takeFrom(*buffer))
            answer(*socket, *request);
    });
}

void LoopbackHttpServer::writeReply(QTcpSocket &socket, int status, const QByteArray &headers, const QByteArray &body)
{
    socket.write("HTTP/1.1 " + QByteArray::number(status) + " Test\r\n" + headers +
                 "Content-Length: " + QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body);
    // Closing waits until the written bytes have gone out, so the reply is not cut short.
    socket.disconnectFromHost();
}
