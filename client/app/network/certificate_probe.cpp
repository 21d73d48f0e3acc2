/*
 * Opens a TLS connection just far enough to read the server's certificate, then drops it. The
 * socket's signals and a timer all lead to one closure that settles the future, and the first to
 * arrive wins.
 */
#include "network/certificate_probe.h"

#include <QPromise>
#include <QSslConfiguration>
#include <QSslSocket>
#include <QTimer>

#include <memory>

namespace CertificateProbe {

QFuture<Result<QSslCertificate>> presentedBy(const QUrl &server)
{
    auto promise = std::make_shared<QPromise<Result<QSslCertificate>>>();
    promise->start();
    // Has no parent, so finish is what deletes it.
    auto *socket = new QSslSocket;
    QSslConfiguration configuration = socket->sslConfiguration();
    configuration.setCaCertificates({}); // every certificate comes to sslErrors, where it is read
    socket->setSslConfiguration(configuration);
    const QString address = server.toDisplayString();
    const auto finish = [socket, promise](Result<QSslCertificate> outcome) {
        // Aborting the socket or a late timer can lead here again; only the first outcome counts.
        if (promise->future().isFinished())
            return;
        promise->addResult(std::move(outcome));
        promise->finish();
        socket->abort();
        socket->deleteLater();
    };
    QObject::connect(socket, &QSslSocket::sslErrors, socket, [socket, finish] {
        // Not ignored: the connection ends here, before anything is sent.
        finish(Result<QSslCertificate>::ok(socket->peerCertificate()));
    });
    // Covers a handshake that completes without certificate errors.
    QObject::connect(socket, &QSslSocket::encrypted, socket,
                     [socket, finish] { finish(Result<QSslCertificate>::ok(socket->peerCertificate())); });
    QObject::connect(socket, &QAbstractSocket::errorOccurred, socket, [socket, finish, address] {
        finish(Result<QSslCertificate>::fail(
            QStringLiteral("No camp server answered at %1 (%2). Check the address and that this desk is on "
                           "the hall's network.")
                .arg(address, socket->errorString())));
    });
    // With the socket as context, the timer's call is dropped once the socket is gone.
    QTimer::singleShot(10000, socket, [finish, address] {
        finish(Result<QSslCertificate>::fail(
            QStringLiteral("No camp server answered at %1 within 10 seconds. Check the address and that this "
                           "desk is on the hall's network.")
                .arg(address)));
    });
    // Port 443 is used when the address names none. Connecting comes last, after the handlers are
    // in place.
    socket->connectToHostEncrypted(server.host(), quint16(server.port(443)));
    return promise->future();
}

} // namespace CertificateProbe
