#include "canned_http_server.h"

#include <QTcpSocket>

#include <memory>

QByteArray CannedHttpServer::Request::header(const QByteArray &name) const
{
    for (const auto &[key, value] : headers)
        if (key == name)
            return value;
    return {};
}

bool CannedHttpServer::Request::hasHeader(const QByteArray &name) const { return headerNames().contains(name); }

QList<QByteArray> CannedHttpServer::Request::headerNames() const
{
    QList<QByteArray> names;
    for (const auto &header : headers)
        names.append(header.first);
    return names;
}

CannedHttpServer::CannedHttpServer(QObject *parent) : QObject(parent)
{
    if (!m_server.listen(QHostAddress::LocalHost))
        qFatal("The test HTTP endpoint cannot listen: %s", qUtf8Printable(m_server.errorString()));
    connect(&m_server, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket *socket = m_server.nextPendingConnection())
            serve(socket);
    });
}

QUrl CannedHttpServer::url() const { return QUrl(QStringLiteral("http://127.0.0.1:%1").arg(m_server.serverPort())); }

void CannedHttpServer::reply(int status, const QByteArray &body, const QByteArray &headers)
{
    m_replies.append({status, body, headers});
}

void CannedHttpServer::neverAnswer() { m_replies.append({silentStatus, {}, {}}); }

void CannedHttpServer::serve(QTcpSocket *socket)
{
    connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    auto buffer = std::make_shared<QByteArray>();
    connect(socket, &QTcpSocket::readyRead, this, [this, socket, buffer] {
        buffer->append(socket->readAll());
        const qsizetype headerEnd = buffer->indexOf("\r\n\r\n");
        if (headerEnd < 0)
            return;
        Request request;
        const QList<QByteArray> lines = buffer->left(headerEnd).split('\n');
        const QList<QByteArray> requestLine = lines.first().trimmed().split(' ');
        request.method = requestLine.value(0);
        request.path = requestLine.value(1);
        qsizetype length = 0;
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const qsizetype colon = lines[i].indexOf(':');
            const QByteArray name = lines[i].left(colon).trimmed().toLower();
            const QByteArray value = lines[i].mid(colon + 1).trimmed();
            request.headers.append({name, value});
            if (name == "content-length")
                length = value.toLongLong();
        }
        if (buffer->size() < headerEnd + 4 + length)
            return;
        request.body = buffer->mid(headerEnd + 4, length);
        m_requests.append(request);

        const auto [status, body, headers] = m_replies.isEmpty() ? Reply{200, "{}", {}} : m_replies.takeFirst();
        if (status == silentStatus) {
            emit requestReceived();
            return;
        }
        QByteArray response = "HTTP/1.1 " + QByteArray::number(status) + " Canned\r\n" + headers;
        if (!body.isEmpty())
            response += "Content-Type: application/json\r\n";
        response += "Content-Length: " + QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
        socket->write(response);
        socket->disconnectFromHost();
        emit requestReceived();
    });
}
