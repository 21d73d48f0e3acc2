/*
 * Decides permissions by map lookup alone, without state; the two questions differ in what a
 * missing key means.
 */
#include "session/access_rule.h"

#include <QStringList>

namespace AccessRule {

bool mayOpen(const QCborMap &pageControls, const QString &pageKey)
{
    // A missing key reads as undefined, so a stored false, null or 1 closes the page.
    const QCborValue value = pageControls.value(pageKey);
    return value.isUndefined() || value.isTrue();
}

bool mayDo(const QCborMap &activityControls, const QString &activityKey)
{
    static const QStringList writes{QStringLiteral("add_data"), QStringLiteral("edit_data"),
                                    QStringLiteral("delete_data")};
    const QCborValue value = activityControls.value(activityKey);
    return value.isTrue() || (value.isUndefined() && writes.contains(activityKey));
}

} // namespace AccessRule
