/*
 * Turns the stored control maps of an access level into form field definitions. pageFields() walks
 * the dashboard's screen registry, while activityFields() uses a fixed list of actions plus two
 * notification choices. Both build their check boxes through flag(), so a missing key reads as off
 * in either form. Each field is named by its map key, which lets the form's values be saved back
 * as the same map.
 */
#include "screens/loginControls/access_forms.h"

#include "screens/dashboard/connected_screen.h"
#include "screens/dashboard/notify_types.h"

namespace AccessForms {

namespace {

QString placementName(ConnectedScreen::Placement placement)
{
    // Side leaves the switch for the last return, which also gives a result for a value outside
    // the enum.
    switch (placement) {
    case ConnectedScreen::Placement::Top: return QStringLiteral("Top Menu");
    case ConnectedScreen::Placement::Sub: return QStringLiteral("Sub Menu");
    case ConnectedScreen::Placement::Side: break;
    }
    return QStringLiteral("Side Menu");
}

FormField::Definition flag(const QString &key, const QString &label, const QVariantMap &controls)
{
    const QVariant stored = controls.value(key);
    // Only a real boolean true switches the box on: a stored text "true" or number 1 shows as off.
    const bool on = stored.typeId() == QMetaType::Bool && stored.toBool();
    return {.name = key,
            .label = label,
            .kind = FormField::Check,
            .value = on ? QStringLiteral("true") : QStringLiteral("false"),
            .parts = 2};
}

FormField::Definition pageFlag(const ConnectedScreen &screen, const QVariantMap &pageControls)
{
    return flag(screen.screenKey, screen.title.trimmed() + QStringLiteral(" · ") + placementName(screen.placement),
                pageControls);
}

FormField::Definition notifyChoice(const QString &key, const QString &label, const QVariantMap &controls)
{
    QStringList values;
    QStringList names;
    // Values and names are appended in pairs, because a choice and its label are matched by
    // position.
    for (const NotificationType &type : NotificationHelper::notifyTypes()) {
        values.append(QString::number(type.value));
        names.append(type.name);
    }
    // A stored 2 preselects the choice "2". A missing or null value selects nothing, and the
    // required validator then makes the operator pick one.
    const QVariant stored = controls.value(key);
    return {.name = key,
            .label = label,
            .kind = FormField::Radio,
            .choices = values,
            .value = stored.isValid() && !stored.isNull() ? QString::number(stored.toLongLong()) : QString(),
            .validators = {FormValidators::required()},
            .parts = 2,
            .choiceLabels = names,
            .holds = FormField::Holds::Number};
}

} // namespace

QList<FormField::Definition> pageFields(const QVariantMap &pageControls)
{
    QList<FormField::Definition> fields;
    // Goes one level deep: a screen gets its own box followed by its children's, but children of
    // children are not visited.
    for (const ConnectedScreen &screen : screenRegistry()) {
        fields.append(pageFlag(screen, pageControls));
        for (const ConnectedScreen &child : screen.children)
            fields.append(pageFlag(child, pageControls));
    }
    return fields;
}

QList<FormField::Definition> activityFields(const QVariantMap &activityControls)
{
    // The first text is the key in the stored map. After a changed key, flag() would no longer
    // find the old setting and would draw the box as off.
    static const QList<std::pair<const char *, const char *>> actions{
        {"add_data", "Allow Add Data"},
        {"edit_data", "Allow Edit Data"},
        {"delete_data", "Allow Delete Data"},
        {"search_token", "Allow Tokening on Search"},
        {"search_open_profile", "Allow Open Details on Search"},
        {"search_edit_profile", "Allow Edit Profile on Search"},
        {"search_feedback", "Allow Patient Feedback on Search"},
        {"allow_repeat_prescription", "Allow Repeat Medicine Prescription"},
        {"allow_new_timeline_prescription", "Allow New Prescription From Timeline"},
    };
    QList<FormField::Definition> fields;
    for (const auto &[key, label] : actions)
        fields.append(flag(QLatin1String(key), QLatin1String(label), activityControls));
    fields.append(notifyChoice(QStringLiteral("notify1"), QStringLiteral("Notification 1"), activityControls));
    fields.append(notifyChoice(QStringLiteral("notify2"), QStringLiteral("Notification 2"), activityControls));
    return fields;
}

} // namespace AccessForms
