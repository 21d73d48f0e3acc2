#pragma once

#include "forms/entry/form_documents.h"
#include "forms/entry/form_session.h"
#include "forms/fields/form_model.h"
#include "lists/list_page_controller.h"

#include <QByteArray>
#include <QCborMap>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <functional>

// A list page whose records are entered and changed on the entry form page: it opens a tab's form
// for a new or an existing record, saves it (insert or update), soft-deletes the record, and keeps
// the form's picture state. A screen derives from it and gives each tab's fields (buildForm) and,
// where it has them, values of its own besides the fields (extraFormValues).
class FormListController : public ListPageController
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("A screen's controller is made by its route")

    Q_PROPERTY(QString firstImageName READ firstImageName NOTIFY pictureChanged)
    Q_PROPERTY(bool isFileSelected READ isFileSelected NOTIFY pictureChanged)
    Q_PROPERTY(bool isFileUploading READ isFileUploading NOTIFY pictureChanged)
    Q_PROPERTY(QString imageFolder READ imageFolder CONSTANT)

public:
    // `imageFolder` is the media folder of the forms' picture; empty for forms without one.
    explicit FormListController(QString imageFolder, QObject *parent = nullptr);

    QString firstImageName() const { return m_firstImageName; }
    bool isFileSelected() const { return m_isFileSelected; }
    bool isFileUploading() const { return m_isFileUploading; }
    QString imageFolder() const { return m_imageFolder; }
    // The form open on the entry form page (or last opened), and its session.
    FormModel *form() const;
    FormSession *formSession() const;

    // The add button ("NEW") and a row's edit icon ("EDIT" with the record's `_id`): the selected
    // tab's form, always starting as a new record until an edit says otherwise.
    Q_INVOKABLE void prepareInputForm(const QString &formMode, const QString &editReference = {});
    Q_INVOKABLE void myFormTab1(const QString &formMode, const QString &editReference = {});
    Q_INVOKABLE void myFormTab2(const QString &formMode, const QString &editReference = {});

    // A row of a list that feeds the session's catalogues was drawn: they are reloaded once when
    // the list is first shown and after an edit form was opened.
    Q_INVOKABLE void refreshCataloguesOnce();

    // The Save button: checks the form and saves it into the selected tab.
    void innerPageValidation();
    // Insert or update of the open form into `tab`; on success the form closes and the tab reloads.
    virtual void saveFormData(int tab);
    // Marks the edited record of `tab` inactive; on success the form closes and the tab reloads.
    void commonDeleteFormData(int tab);
    // Marks the listed record `id` of `tab` inactive (a list that deletes without a form); on success
    // the tab reloads.
    Q_INVOKABLE void deleteRecord(int tab, const QString &id);

    // The file chosen for the form's picture (an empty address when none was chosen).
    Q_INVOKABLE void uploadPickedPicture(const QUrl &file);
    // Sends picture bytes into the image folder; refused when larger than allowed.
    void uploadImage(const QByteArray &bytes);
    // Takes the picture off the form (the stored file stays on the server).
    Q_INVOKABLE void removeImage();

signals:
    void pictureChanged();
    // A form was saved or a record deleted in `tab`.
    void formStored(int tab);

protected:
    // The fields of `tab`'s form, starting from `record` (empty for a new record).
    virtual FormModel *buildForm(int tab, const QVariantMap &record) = 0;
    // Runs `save` for a valid form of `tab`; a screen may ask the user first.
    virtual void confirmSave(int tab, const std::function<void()> &save)
    {
        Q_UNUSED(tab)
        save();
    }
    // Values saved before the form's own, e.g. the picture name.
    virtual QCborMap extraFormValues(int tab) const;
    // The form's values as saved; a failure is shown as an error notice and nothing is sent.
    virtual Result<QCborMap> formValues(int tab) const;
    // The title of a tab's form (after "New " or "Edit "): its base query's message.
    virtual QString formTitle(int tab) const;
    // The request that saves `useData` into `tab`: an insert or an update of its base query.
    virtual FormDocuments::Request saveRequest(int tab, const QCborMap &useData) const;
    // Whether a tab's form offers Delete.
    virtual bool showDelete(int tab) const;
    // Whether a tab's form has the picture area.
    virtual bool hasPicture(int tab) const;
    // The record field that holds the picture's file name.
    virtual QString pictureField() const { return QStringLiteral("profileImage"); }

    // The next drawn row reloads the session's catalogues.
    void markCataloguesStale() { m_cataloguesStale = true; }
    // Reloads the session's catalogues now: after every stored change of a record they are made of
    // (the list's rows are reused by its view, so a drawn row is no dependable signal then).
    void refreshCatalogues();

    // Opens `setup` on the entry form page as the screen's open form; its Save button runs `save`.
    // For forms of the screen's own besides its tabs' (the setup's tab is then ignored).
    void showForm(const FormSession::Setup &setup, const std::function<void()> &save);
    // Sends a form's request; on success the form closes, the server's message shows and `stored`
    // runs; on a failure (shown by the server client) the form stays and `failed` runs. The busy
    // flag is cleared either way.
    void sendFormRequest(const FormDocuments::Request &request, const std::function<void()> &stored,
                         const std::function<void()> &failed = {});
    // The listed record of `tab` with that `_id`; empty when it is not listed.
    QVariantMap recordOf(int tab, const QString &id) const;
    // A record of `tab` was stored: the tab reloads from page 1.
    void tabStored(int tab);

private:
    void openForm(int tab, const QString &formMode, const QString &editReference);
    void setPicture(const QString &name, bool selected, bool uploading);

    const QString m_imageFolder;
    QString m_firstImageName;
    bool m_isFileSelected = false;
    bool m_isFileUploading = false;
    QPointer<FormSession> m_session;
    bool m_cataloguesStale = true;
};
