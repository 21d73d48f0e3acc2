#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPair>
#include <QTcpServer>
#include <QUrl>

// A loopback HTTP/1.1 endpoint for client tests: it records each request and answers it with the next
// canned reply (or 200 and an empty JSON object when none is queued), closing the connection after it.
class CannedHttpServer : public QObject
{
    Q_OBJECT

public:
    struct Request
    {
        QByteArray method;
        QByteArray path;
        QList<QPair<QByteArray, QByteArray>> headers; // names in lower case, in the order sent
        QByteArray body;

        QByteArray header(const QByteArray &name) const;
        bool hasHeader(const QByteArray &name) const;
        QList<QByteArray> headerNames() const;
    };

    explicit CannedHttpServer(QObject *parent = nullptr);

    QUrl url() const;
    // `headers`: extra header lines, each ending in "\r\n".
    void reply(int status, const QByteArray &body, const QByteArray &headers = {});
    // The next request is read but never answered, as when the network goes away mid-call.
    void neverAnswer();
    const QList<Request> &requests() const { return m_requests; }

signals:
    void requestReceived();

private:
    void serve(QTcpSocket *socket);

    QTcpServer m_server;
    static constexpr int silentStatus = 0;
    struct Reply
    {
        int status;
        QByteArray body;
        QByteArray headers;
    };
    QList<Reply> m_replies;
    QList<Request> m_requests;
};
