#include "session/version_check.h"

#include "storage/common_utils.h"

namespace {

// Administrators and cabins read the release notes.
bool readsReleaseNotes(int accessKind) { return accessKind == 2 || accessKind == 3; }

} // namespace

VersionVerdict VersionVerdict::judge(const QJsonObject &data, const QString &installedVersion, bool loggedIn,
                                     const std::optional<QString> &campVersion, int accessKind)
{
    VersionVerdict verdict;
    verdict.newestVersion = CommonUtils::jsonToText(data.value(QStringLiteral("softVersion")));
    verdict.releaseNote = data.value(QStringLiteral("softMessage")).toString();
    verdict.specialMessage = data.value(QStringLiteral("specialMessage")).toString();
    // Versions are compared as texts: any difference counts, an older server version too.
    const bool differs = verdict.newestVersion != installedVersion;
    verdict.forceUpdate = differs && data.value(QStringLiteral("forceUpdate")).toBool();
    verdict.showReleaseNote = !verdict.forceUpdate && loggedIn && !differs && campVersion &&
        *campVersion != installedVersion && readsReleaseNotes(accessKind);
    return verdict;
}
