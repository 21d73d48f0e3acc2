#pragma once

#include "records/access_kind.h"

#include <QJsonObject>
#include <QString>

#include <optional>

// What a version reply means for this client. `data` is the reply's `data`; the rest describes the
// session: whether someone is logged in, the version the camp last confirmed (its configuration's
// `softVersion`; nothing while none is loaded) and the logged-in account's kind (Deleted when none).
struct VersionVerdict
{
    QString newestVersion;
    QString releaseNote;
    QString specialMessage; // to queue for everyone; empty when none
    bool forceUpdate = false;
    bool showReleaseNote = false;

    static VersionVerdict judge(const QJsonObject &data, const QString &installedVersion, bool loggedIn,
                                const std::optional<QString> &campVersion, AccessKind accessKind);
};
