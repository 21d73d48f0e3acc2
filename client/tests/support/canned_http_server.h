#pragma once

#include "support/loopback_http_server.h"

#include <QByteArray>
#include <QList>

// A loopback HTTP/1.1 endpoint for client tests: it records each request and answers it with the next
// canned reply (or 200 and an empty JSON object when none is queued), closing the connection after it.
class CannedHttpServer : public LoopbackHttpServer
{
    Q_OBJECT

public:
    using Request = HttpRequest;

    explicit CannedHttpServer(QObject *parent = nullptr);

    // `headers`: extra header lines, each ending in "\r\n".
    void reply(int status, const QByteArray &body, const QByteArray &headers = {});
    // The next request is read but never answered, as when the network goes away mid-call.
    void neverAnswer();
    const QList<Request> &requests() const { return m_requests; }

signals:
    void requestReceived();

private:
    void answer(QTcpSocket &socket, const HttpRequest &request) override;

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
