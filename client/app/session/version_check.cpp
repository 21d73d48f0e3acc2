/*
 * Weighs a server's version reply against the installed version and the session, and fills a
 * verdict from which the caller can act.
 */
#include "session/version_check.h"

#include "storage/common_utils.h"

namespace {

// Administrators and cabins read the release notes.
bool readsReleaseNotes(AccessKind kind) { return kind == AccessKind::Administrator || kind == AccessKind::Cabin; }

} // namespace

VersionVerdict VersionVerdict::judge(const QJsonObject &data, const QString &installedVersion, bool loggedIn,
                                     const std::optional<QString> &campVersion, AccessKind accessKind)
{
    VersionVerdict verdict;
    // Goes through jsonToText, so a version sent as the number 2 still equals "2"; a missing one
    // becomes an empty text.
    verdict.newestVersion = CommonUtils::jsonToText(data.value(QStringLiteral("softVersion")));
    verdict.releaseNote = data.value(QStringLiteral("softMessage")).toString();
    verdict.specialMessage = data.value(QStringLiteral("specialMessage")).toString();
    // Versions are compared as texts: any difference counts, an older server version too.
    const bool differs = verdict.newestVersion != installedVersion;
    verdict.forceUpdate = differs && data.value(QStringLiteral("forceUpdate")).toBool();
    // Shows the notes once the client is up to date but the camp has not confirmed that version:
    // installed and newest "2.1" with camp "2.0" shows them, camp "2.1" does not.
    verdict.showReleaseNote = !verdict.forceUpdate && loggedIn && !differs && campVersion &&
        *campVersion != installedVersion && readsReleaseNotes(accessKind);
    return verdict;
}
