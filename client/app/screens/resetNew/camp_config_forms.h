#pragma once

#include "forms/fields/form_model.h"

#include <QObject>
#include <QPointer>
#include <QString>

class FormSession;

// The two forms of the camp's configuration record: "Camp Info" (name, series, lines, welcome note,
// prescriber-name rule, language and address) and "Hall Limit". Each opens on the entry form page
// and saves only its own keys into the one active record; the session then loads again, which
// rebuilds the menu.
class CampConfigForms : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    // Opens "Camp Info", filled from the session's configuration.
    void businessInfoDisplay();
    // Opens "Hall Limit".
    void softwarePresetDisplay();
    // Saves the open form; `label` is "Camp" or "Limit" and makes its message (label + " Info").
    void saveBusinessInfo(const QString &label);

    FormModel *form() const;

    // The fields of each form, from the session's configuration.
    static QList<FormField::Definition> campInfoFields();
    static QList<FormField::Definition> hallLimitFields();

private:
    void open(const QString &title, const QList<FormField::Definition> &fields, const QString &label);

    QPointer<FormSession> m_session;
};
