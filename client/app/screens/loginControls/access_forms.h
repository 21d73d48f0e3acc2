#pragma once

#include "forms/fields/form_field.h"

#include <QList>
#include <QVariantMap>

// The fields of an access level's two control forms.
namespace AccessForms {

// One check box per screen of the dashboard's menus in menu order (a group's screens right after it),
// named by its page key and on only where `pageControls` holds true: a save then writes every key.
QList<FormField::Definition> pageFields(const QVariantMap &pageControls);

// The nine action check boxes, on only where `activityControls` holds true, then the two required
// choices of the side panel's lists ("notify1", "notify2"), saved as their type numbers.
QList<FormField::Definition> activityFields(const QVariantMap &activityControls);

} // namespace AccessForms
