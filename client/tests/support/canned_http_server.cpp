/*
 * Answers each request with the next queued reply, first in, first out, and records the request
 * before signalling it.
 */
#include "canned_http_server.h"

CannedHttpServer::CannedHttpServer(QObject *parent) : LoopbackHttpServer(parent) {}

void CannedHttpServer::reply(int status, const QByteArray &body, const QByteArray &headers)
{
    m_replies.append({status, body, headers});
}

void CannedHttpServer::neverAnswer() { m_replies.append({silentStatus, {}, {}}); }

void CannedHttpServer::answer(QTcpSocket &socket, const HttpRequest &request)
{
    m_requests.append(request);
    // With nothing queued, a request gets status 200 and an empty JSON object.
    const auto [status, body, headers] = m_replies.isEmpty() ? Reply{200, "{}", {}} : m_replies.takeFirst();
    if (status != silentStatus)
        writeReply(socket, status, body.isEmpty() ? headers : headers + "Content-Type: application/json\r\n", body);
    emit requestReceived();
}
