/*
 * Packs an entry form's hand-over into navigation arguments and reads it back. The two functions
 * are mirror images: a key renamed or added in one must be changed in the other, or the value
 * silently falls back to its default.
 */
#include "form_hand_over.h"

#include "dynamicFiles/commonArea/form_list_controller.h"
#include "lockedFiles/form_fields/form_model.h"

QVariantMap FormHandOver::toArguments() const
{
    // The form and the picture host travel as plain pointers, so the map does not keep them alive;
    // they must outlive the navigation.
    return {
        {QStringLiteral("formTitle"), formTitle},
        {QStringLiteral("formMode"), formMode},
        {QStringLiteral("formFields"), QVariant::fromValue(formFields)},
        {QStringLiteral("saveButtonTrigger"), QVariant::fromValue(saveButtonTrigger)},
        {QStringLiteral("showDelete"), showDelete},
        {QStringLiteral("deleteButtonTrigger"), QVariant::fromValue(deleteButtonTrigger)},
        {QStringLiteral("pictureHost"), QVariant::fromValue(pictureHost)},
    };
}

std::optional<FormHandOver> FormHandOver::fromArguments(const QVariantMap &arguments)
{
    // The form is the one required entry. A missing key, or a value of another type, reads as a
    // null pointer and ends in an empty result.
    auto *fields = arguments.value(QStringLiteral("formFields")).value<FormModel *>();
    if (!fields)
        return std::nullopt;
    FormHandOver handOver;
    handOver.formTitle = arguments.value(QStringLiteral("formTitle")).toString();
    // Defaults repair a partial map: without these keys the form counts as "NEW" and shows its
    // Delete button. A missing trigger comes back with an empty run, which throws when called, so
    // test it first.
    handOver.formMode = arguments.value(QStringLiteral("formMode"), QStringLiteral("NEW")).toString();
    handOver.formFields = fields;
    handOver.saveButtonTrigger = arguments.value(QStringLiteral("saveButtonTrigger")).value<FormTrigger>();
    handOver.showDelete = arguments.value(QStringLiteral("showDelete"), true).toBool();
    handOver.deleteButtonTrigger = arguments.value(QStringLiteral("deleteButtonTrigger")).value<FormTrigger>();
    handOver.pictureHost = arguments.value(QStringLiteral("pictureHost")).value<FormListController *>();
    return handOver;
}
