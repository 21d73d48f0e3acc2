/*
 * Keeps a copy of each request, sends it on to the target and writes the target's answer back when
 * it comes. The reply is asynchronous, so several requests can be pending at once.
 */
#include "recording_proxy.h"

#include <QNetworkReply>
#include <QPointer>
#include <QTcpSocket>

namespace {

// Headers that belong to one hop and are written anew for the next.
bool perHop(const QByteArray &name) { return name == "host" || name == "connection" || name == "content-length"; }

constexpr int badGateway = 502;

} // namespace

RecordingProxy::RecordingProxy(const QUrl &target, QObject *parent) : LoopbackHttpServer(parent), m_target(target)
{
    // A redirect goes back to the client as the target gave it instead of being followed here.
    m_network.setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
}

void RecordingProxy::answer(QTcpSocket &socket, const HttpRequest &request)
{
    m_requests.append(request);
    QNetworkRequest onward(QUrl(m_target.toString() + QString::fromUtf8(request.path)));
    for (const auto &[name, value] : request.headers) {
        if (!perHop(name))
            onward.setRawHeader(name, value);
    }
    ++m_pending;
    QNetworkReply *reply = m_network.sendCustomRequest(onward, request.method, request.body);
    // The client may hang up before the target answers. The guarded pointer is then null, but the
    // pending count has already gone down.
    connect(reply, &QNetworkReply::finished, this, [this, reply, client = QPointer<QTcpSocket>(&socket)] {
        reply->deleteLater();
        --m_pending;
        if (!client)
            return;
        const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        const QByteArray type = reply->rawHeader("content-type");
        // A reply without an HTTP status, such as a refused connection, reaches the client as 502.
        writeReply(*client, status.isValid() ? status.toInt() : badGateway,
                   type.isEmpty() ? QByteArray() : "Content-Type: " + type + "\r\n", reply->readAll());
    });
}
