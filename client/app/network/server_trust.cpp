/*
 * Replaces Qt's certificate check with a comparison against the paired certificate. secure()
 * empties the request's authorities, so that an HTTPS certificate raises an error; watch() answers
 * that error by the verdict of ServerPins, and refusal() later turns a stored verdict into a
 * message. Both are needed: a secured request without watch() fails its handshake.
 */
#include "network/server_trust.h"

#include "storage/server_pins.h"

#include <QCryptographicHash>
#include <QNetworkReply>
#include <QSslConfiguration>

namespace {

// Set on a reply whose certificate was refused: the ServerPins::Verdict, as an int.
constexpr const char *refusedProperty = "curavelRefusedCertificate";

} // namespace

namespace ServerTrust {

QByteArray digest(const QSslCertificate &certificate)
{
    return QCryptographicHash::hash(certificate.toDer(), QCryptographicHash::Sha256);
}

QString code(const QSslCertificate &certificate)
{
    static constexpr char alphabet[] = "0123456789ABCDEFGHJKMNPQRSTVWXYZ";
    const QByteArray bytes = digest(certificate);
    QString text;
    // 16 characters of 5 bits each, most significant bit first.
    for (int character = 0; character < 16; ++character) {
        int value = 0;
        // Bits run on across bytes: the second character takes bits 5 to 9, from bytes 0 and 1. A
        // first byte of 0x2D (00101101) starts with 00101, so the first character is "5". Five
        // bits give 0 to 31, which fits the 32 letters of the alphabet.
        for (int bit = character * 5; bit < character * 5 + 5; ++bit)
            value = value << 1 | (static_cast<unsigned char>(bytes[bit / 8]) >> (7 - bit % 8) & 1);
        if (character > 0 && character % 4 == 0)
            text += QLatin1Char(' ');
        text += QLatin1Char(alphabet[value]);
    }
    return text;
}

void secure(QNetworkRequest &request)
{
    if (request.url().scheme() != QLatin1String("https"))
        return;
    QSslConfiguration configuration = request.sslConfiguration();
    // An explicit empty list also stops Qt from loading the system's authorities on demand.
    configuration.setCaCertificates({});
    request.setSslConfiguration(configuration);
}

void watch(QNetworkReply *reply)
{
    QObject::connect(reply, &QNetworkReply::sslErrors, reply, [reply](const QList<QSslError> &errors) {
        const QSslCertificate presented = reply->sslConfiguration().peerCertificate();
        const ServerPins::Verdict verdict = ServerPins::verdict(reply->url(), digest(presented));
        // ignoreSslErrors works only when called during this signal; otherwise Qt ends the
        // connection. A null certificate is refused whatever its verdict.
        if (!presented.isNull() && verdict == ServerPins::Verdict::Paired)
            reply->ignoreSslErrors(errors);
        else
            reply->setProperty(refusedProperty, int(verdict));
    });
}

std::optional<QString> refusal(const QNetworkReply *reply)
{
    const QVariant verdict = reply->property(refusedProperty);
    if (!verdict.isValid())
        return std::nullopt;
    // Any stored verdict other than Changed gives the unpaired message.
    return ServerPins::Verdict(verdict.toInt()) == ServerPins::Verdict::Changed ? changedMessage() : unpairedMessage();
}

QString changedMessage()
{
    return QStringLiteral("The Camp Server's Certificate Has Changed… Nothing was sent. If it was set up again, "
                          "pair anew: \"Change Camp Server\".");
}

QString unpairedMessage()
{
    return QStringLiteral(
        "This Desk Does Not Trust The Camp Server's Certificate Yet: pair with it through \"Change Camp Server\".");
}

} // namespace ServerTrust
