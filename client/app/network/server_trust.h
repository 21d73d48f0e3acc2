#pragma once

#include <QNetworkRequest>
#include <QSslCertificate>
#include <QString>

#include <optional>

class QNetworkReply;

// How a desk trusts its camp server over HTTPS: by the certificate the operator paired with, compared
// by its code, never by the system's certificate authorities, the names in the certificate or its
// dates (a hall's addresses and a camp laptop's clock both drift).
namespace ServerTrust {

// The certificate's code as the server prints it: the first 80 bits of the SHA-256 digest of its DER
// bytes in Crockford's base32, four groups of four ("5ANC Z32W C1ZB F0HB").
QString code(const QSslCertificate &certificate);
QByteArray digest(const QSslCertificate &certificate);

// Requests trust no certificate authority, so that every certificate comes to watch().
void secure(QNetworkRequest &request);
// Lets the reply's connection go on only with the certificate paired for the request's server.
void watch(QNetworkReply *reply);
// What to tell the user of a reply refused by watch(); nothing for any other failure.
std::optional<QString> refusal(const QNetworkReply *reply);

QString changedMessage();
QString unpairedMessage();

} // namespace ServerTrust
