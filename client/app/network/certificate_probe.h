#pragma once

#include "records/result.h"

#include <QFuture>
#include <QSslCertificate>
#include <QUrl>

// Reads the certificate an HTTPS server presents, without trusting it and without sending it anything:
// what the desk shows the code of before the operator pairs with it. Fails with a message a person can
// act on when nothing answers there within ten seconds or it does not speak TLS.
namespace CertificateProbe {

QFuture<Result<QSslCertificate>> presentedBy(const QUrl &server);

} // namespace CertificateProbe
