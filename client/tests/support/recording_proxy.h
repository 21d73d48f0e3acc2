#pragma once

#include "support/loopback_http_server.h"

#include <QList>
#include <QNetworkAccessManager>
#include <QUrl>

// A loopback HTTP/1.1 proxy for client tests: it records every request exactly as the client sent it
// (method, path, headers, body bytes) and passes it on to `target`, giving the client the target's answer.
class RecordingProxy : public LoopbackHttpServer
{
    Q_OBJECT

public:
    explicit RecordingProxy(const QUrl &target, QObject *parent = nullptr);

    // The requests received, in the order they arrived.
    const QList<HttpRequest> &requests() const { return m_requests; }
    void clear() { m_requests.clear(); }
    // Requests still waiting for the target's answer.
    int pending() const { return m_pending; }

private:
    void answer(QTcpSocket &socket, const HttpRequest &request) override;

    QUrl m_target;
    QNetworkAccessManager m_network;
    QList<HttpRequest> m_requests;
    int m_pending = 0;
};
