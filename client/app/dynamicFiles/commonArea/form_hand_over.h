#pragma once

#include <QMetaType>
#include <QVariantMap>

#include <functional>
#include <optional>

class FormModel;
class FormListController;

// An action handed to the entry form page (what its Save or Delete button does).
struct FormTrigger
{
    std::function<void()> run;
};
Q_DECLARE_METATYPE(FormTrigger)

// What a list screen hands to the entry form page when it opens a form.
struct FormHandOver
{
    QString formTitle;
    QString formMode;                          // "NEW" or "EDIT"
    FormModel *formFields = nullptr;
    FormTrigger saveButtonTrigger;
    bool showDelete = true;
    FormTrigger deleteButtonTrigger;
    FormListController *pictureHost = nullptr; // the controller whose picture the form shows, if any

    QVariantMap toArguments() const;
    // Empty when the arguments do not carry a form.
    static std::optional<FormHandOver> fromArguments(const QVariantMap &arguments);
};
