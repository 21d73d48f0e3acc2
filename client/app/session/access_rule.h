#pragma once

#include <QCborMap>
#include <QString>

// What an access level lets its members do: the one rule the menus, the screens, the forms and the
// side panel ask. Questions only; telling the user of a refusal is the caller's explicit step.
namespace AccessRule {

// A screen is open to the level unless its page key is present and not true.
bool mayOpen(const QCborMap &pageControls, const QString &pageKey);

// An activity is allowed when its key is present and true. The record writes ("add_data",
// "edit_data", "delete_data") are allowed also when their key is absent: only a level that names
// them as not true is refused.
bool mayDo(const QCborMap &activityControls, const QString &activityKey);

} // namespace AccessRule
