#pragma once

#include "forms/entry/form_list_controller.h"

#include <QtQml/qqmlregistration.h>

// Administrators' notes about patients, newest first: searched in the note text, each opening the
// patient's timeline and deleted after a confirmation. Notes are written elsewhere, never here.
class AdminNotesController : public FormListController
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("A screen's controller is made by its route")

public:
    explicit AdminNotesController(QObject *parent = nullptr);

    void onInit() override;

    // The patient of a pressed note, on his timeline.
    Q_INVOKABLE void openTimeline(const QVariantMap &patient);
    // Asks first, then marks the note inactive.
    Q_INVOKABLE void askToDelete(const QString &noteId);

protected:
    // The screen has no entry form.
    FormModel *buildForm(int, const QVariantMap &) override { return nullptr; }
    QStringList searchFields(int tab) const override;
};
