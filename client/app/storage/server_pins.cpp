#include "storage/server_pins.h"

#include "storage/common_utils.h"

#include <QJsonObject>

namespace {

QString keyOf(const QUrl &server)
{
    return server.adjusted(QUrl::RemovePath | QUrl::RemoveUserInfo | QUrl::RemoveQuery | QUrl::RemoveFragment)
        .toString();
}

} // namespace

namespace ServerPins {

Verdict verdict(const QUrl &server, const QByteArray &certificateDigest)
{
    const QString digest = QString::fromLatin1(certificateDigest.toHex());
    LocalStore &store = CommonUtils::pinStore();
    // Whoever presents a paired certificate holds that server's key: the same server, whatever address
    // the hall's network gave it since.
    const QStringList keys = store.keys();
    for (const QString &key : keys)
        if (store.value(key).toString() == digest)
            return Verdict::Paired;
    return store.contains(keyOf(server)) ? Verdict::Changed : Verdict::Unpaired;
}

Result<void> pin(const QUrl &server, const QByteArray &certificateDigest)
{
    return CommonUtils::pinStore().setValue(keyOf(server), QString::fromLatin1(certificateDigest.toHex()));
}

} // namespace ServerPins
