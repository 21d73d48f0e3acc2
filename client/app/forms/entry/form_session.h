#pragma once

#include "forms/fields/form_model.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

class FormListController;
Q_MOC_INCLUDE("forms/entry/form_list_controller.h")

// One opened entry form, handed by its list screen to the entry form page: what the page shows
// (title, mode, fields, whether Delete and the picture area are offered) and the two requests it
// makes. The screen that opened the form owns it and answers save() and remove(); the page is given
// it as its required `session`, which becomes null when a screen that goes away deletes it. While
// its save or delete is under way the form is busy: only its own Save waits, other forms do not.
class FormSession : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Form sessions are opened by a list screen")
    Q_PROPERTY(QString formTitle READ formTitle CONSTANT)
    Q_PROPERTY(QString formMode READ formMode CONSTANT)
    Q_PROPERTY(QString pageTitle READ pageTitle CONSTANT)
    Q_PROPERTY(FormModel *form READ form CONSTANT)
    Q_PROPERTY(bool showDelete READ showDelete CONSTANT)
    Q_PROPERTY(FormListController *pictureHost READ pictureHost CONSTANT)
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)

public:
    struct Setup
    {
        QString formTitle;
        bool editing = false;
        FormModel *form = nullptr; // adopted: the session owns it
        bool showDelete = true;
        FormListController *pictureHost = nullptr; // the screen whose picture the form shows, if any
        int tab = 0;
    };

    explicit FormSession(const Setup &setup, QObject *parent = nullptr);

    QString formTitle() const { return m_setup.formTitle; }
    // "EDIT" for an existing record, otherwise "NEW".
    QString formMode() const;
    // "New ..." or "Edit ...".
    QString pageTitle() const;
    bool isEditing() const { return m_setup.editing; }
    FormModel *form() const { return m_setup.form; }
    // Delete is offered only for an existing record.
    bool showDelete() const { return m_setup.showDelete && m_setup.editing; }
    FormListController *pictureHost() const { return m_pictureHost; }
    // The list tab the form belongs to.
    int tab() const { return m_setup.tab; }
    bool busy() const { return m_busy; }
    void setBusy(bool busy);

    // Opens the entry form page on this session (it slides up from below).
    void show();
    // Closes the entry form page if it is on top and shows this form (not one opened meanwhile).
    void closePage();

    // The Save button (the view has taken the keyboard focus away).
    Q_INVOKABLE void save();
    // Delete, once the user has confirmed it; ignored where Delete is not offered.
    Q_INVOKABLE void remove();

signals:
    void saveRequested();
    void removeRequested();
    void busyChanged();

private:
    Setup m_setup;
    QPointer<FormListController> m_pictureHost;
    bool m_busy = false;
};
