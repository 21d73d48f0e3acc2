/*
 * Runs a list page's entry form from opening to storing. openForm() checks the member's right,
 * fills the form from the loaded row when editing and shows it in a FormSession, whose signals
 * come back here as a save or a delete. A save passes validation and confirmSave() before
 * saveFormData() builds the document; sendFormRequest() sends it and, on success, closes the form
 * and has the tab reloaded. These steps share the edit reference, the picture state and m_session,
 * so the reference must be set before a request is built.
 */
#include "forms/entry/form_list_controller.h"

#include "catalogues/catalogues.h"
#include "forms/entry/form_documents.h"
#include "forms/entry/form_picture.h"
#include "forms/entry/form_session.h"
#include "forms/entry/record_writes.h"
#include "network/api_utils.h"
#include "notices/notice_center.h"

namespace {

// Compared exactly: any other mode text opens the form for adding.
const QString editMode = QStringLiteral("EDIT");

} // namespace

FormListController::FormListController(QString imageFolder, QObject *parent)
    : ListPageController(parent), m_imageFolder(std::move(imageFolder))
{}

// Starts from the new-record reference, so an Add after an Edit is stored as an insert; openForm()
// sets the record's own reference again when editing.
void FormListController::prepareInputForm(const QString &formMode, const QString &editReference)
{
    setFormEditReference(FormDocuments::newRecord);
    openForm(selectedTab(), formMode, editReference);
}

void FormListController::myFormTab1(const QString &formMode, const QString &editReference)
{
    openForm(0, formMode, editReference);
}

void FormListController::myFormTab2(const QString &formMode, const QString &editReference)
{
    openForm(1, formMode, editReference);
}

void FormListController::openForm(int tab, const QString &formMode, const QString &editReference)
{
    if (!this->tab(tab))
        return;
    // Clears the previous form's picture, whose name would otherwise be saved with this record.
    removeImage();
    QVariantMap record;
    if (formMode == editMode) {
        if (!RecordWrites::allowed(QStringLiteral("edit_data")))
            return NoticeCenter::instance().showLimitedAccess();
        setFormEditReference(editReference);
        record = recordOf(tab, editReference);
        const QString picture = record.value(pictureField()).toString();
        // A stored picture counts as selected and fully uploaded, so saving it untouched sends the
        // same name back.
        if (hasPicture(tab) && !picture.isEmpty())
            setPicture(picture, true, false);
    } else if (!RecordWrites::allowed(QStringLiteral("add_data"))) {
        return NoticeCenter::instance().showLimitedAccess();
    }

    FormSession::Setup setup;
    setup.formTitle = formTitle(tab);
    setup.editing = formMode == editMode;
    setup.form = buildForm(tab, record);
    setup.showDelete = showDelete(tab);
    setup.pictureHost = hasPicture(tab) ? this : nullptr;
    setup.tab = tab;
    showForm(setup, [this] { innerPageValidation(); });
}

// Keeps one session at a time, replacing the one before. A delete takes its tab from the session,
// not from the tab selected at that moment.
void FormListController::showForm(const FormSession::Setup &setup, const std::function<void()> &save)
{
    if (m_session)
        m_session->deleteLater();
    m_session = new FormSession(setup, this);
    connect(m_session, &FormSession::saveRequested, this, save);
    connect(m_session, &FormSession::removeRequested, this, [this] {
        if (m_session)
            commonDeleteFormData(m_session->tab());
    });
    m_session->show();
}

void FormListController::refreshCataloguesOnce()
{
    if (m_cataloguesStale)
        refreshCatalogues();
}

void FormListController::refreshCatalogues()
{
    // Cleared before the fetch rather than on its answer, so refreshCataloguesOnce() does not
    // start another while this one runs.
    m_cataloguesStale = false;
    Catalogues::instance().fetchRecords();
}

// Searches only the rows the tab has loaded and compares ids as text; an id not among them gives
// an empty map. The tab must exist.
QVariantMap FormListController::recordOf(int tab, const QString &id) const
{
    const RecordListModel *rows = this->tab(tab)->rows();
    for (int row = 0; row < rows->count(); ++row) {
        QVariantMap record = rows->get(row);
        if (record.value(QStringLiteral("id")).toString() == id)
            return record;
    }
    return {};
}

FormModel *FormListController::form() const { return m_session ? m_session->form() : nullptr; }

FormSession *FormListController::formSession() const { return m_session; }

void FormListController::innerPageValidation()
{
    if (!form() || !form()->validate())
        return;
    // The tab is fixed when the question is asked, so switching tabs before the answer does not
    // redirect the save. The QPointer covers a controller destroyed meanwhile.
    confirmSave(selectedTab(), [self = QPointer(this), tab = selectedTab()] {
        if (self)
            self->saveFormData(tab);
    });
}

QCborMap FormListController::extraFormValues(int tab) const
{
    if (!hasPicture(tab))
        return {};
    return {{pictureField(), m_firstImageName}};
}

// Needs an open form; saveFormData() checks for one before calling.
Result<QCborMap> FormListController::formValues(int) const { return Result<QCborMap>::ok(form()->values()); }

QString FormListController::formTitle(int tab) const
{
    return this->tab(tab)->baseQuery().value(QStringLiteral("useMessage")).toString();
}

bool FormListController::showDelete(int) const { return true; }

bool FormListController::hasPicture(int) const { return !m_imageFolder.isEmpty(); }

void FormListController::saveFormData(int tab)
{
    if (!form() || !this->tab(tab))
        return;
    const Result<QCborMap> values = formValues(tab);
    if (!values) {
        NoticeCenter::instance().myMaterialBanner(values.error(), QStringLiteral("error"));
        return;
    }
    // The form's values go in last, so a field with the same key as an extra value wins.
    QCborMap useData = extraFormValues(tab);
    for (auto it = values.value().begin(); it != values.value().end(); ++it)
        useData.insert(it.key(), it.value());
    sendFormRequest(saveRequest(tab, useData), [this, tab] { tabStored(tab); });
}

FormDocuments::Request FormListController::saveRequest(int tab, const QCborMap &useData) const
{
    return FormDocuments::save(this->tab(tab)->currentQuery(), useData, formEditReference());
}

void FormListController::commonDeleteFormData(int tab)
{
    if (m_session)
        deleteRecord(tab, formEditReference());
}

// Works with or without an open form: the right is checked here, and sendFormRequest() skips the
// session steps when there is none.
void FormListController::deleteRecord(int tab, const QString &id)
{
    if (!this->tab(tab))
        return;
    if (!RecordWrites::allowed(QStringLiteral("delete_data")))
        return NoticeCenter::instance().showLimitedAccess();
    setFormEditReference(id);
    sendFormRequest(FormDocuments::softDelete(this->tab(tab)->currentQuery(), id), [this, tab] { tabStored(tab); });
}

void FormListController::uploadPickedPicture(const QUrl &file)
{
    if (file.isEmpty()) {
        NoticeCenter::instance().myMaterialBanner(QStringLiteral("No Image Selected"), QStringLiteral("warning"));
        return;
    }
    const Result<QByteArray> picture = FormPicture::loadScaled(file, FormPicture::maxWidthFor(m_imageFolder));
    if (!picture) {
        NoticeCenter::instance().myMaterialBanner(picture.error(), QStringLiteral("error"));
        return;
    }
    uploadImage(picture.value());
}

void FormListController::uploadImage(const QByteArray &bytes)
{
    if (!FormPicture::isFileSizeAcceptable(bytes.size()))
        return;
    // Only the uploading flag changes here. With "a.jpg" set, the page keeps "a.jpg" during the
    // upload, takes the server's name on success and stays on "a.jpg" after a failure.
    setPicture(m_firstImageName, m_isFileSelected, true);
    ApiUtils::serverImageUpload(m_imageFolder, bytes).then(this, [this](const Result<QString> &name) {
        if (name)
            setPicture(name.value(), true, false);
        else
            setPicture(m_firstImageName, m_isFileSelected, false);
    });
}

void FormListController::removeImage() { setPicture({}, false, false); }

// The three values change together under one signal, so a listener does not see a new name with an
// old flag; an unchanged state is not signalled.
void FormListController::setPicture(const QString &name, bool selected, bool uploading)
{
    if (name == m_firstImageName && selected == m_isFileSelected && uploading == m_isFileUploading)
        return;
    m_firstImageName = name;
    m_isFileSelected = selected;
    m_isFileUploading = uploading;
    emit pictureChanged();
}

// A save or delete of the open form: it is busy until the answer; on success the form closes, the
// server's message shows and `stored` runs.
void FormListController::sendFormRequest(const FormDocuments::Request &request, const std::function<void()> &stored,
                                         const std::function<void()> &failed)
{
    if (m_session)
        m_session->setBusy(true);
    // The session is captured now because m_session may belong to another form by the time the
    // answer comes.
    BasicApiProvider::instance()
        .jsonApi(request.endpoint, request.method, request.document, true)
        .then(this, [stored, failed, session = m_session](const Result<ApiReply> &reply) {
            if (reply) {
                if (session)
                    session->closePage();
                NoticeCenter::instance().myMaterialBanner(reply.value().body.toObject().toVariantMap());
                stored();
            } else if (failed) {
                failed();
            }
            // Reached after a failure too, so the form that stayed open can be used again.
            if (session)
                session->setBusy(false);
        });
}

// A record of `tab` was stored: the tab reloads from page 1, superseding a page still loading.
void FormListController::tabStored(int tab)
{
    if (ListTab *stored = this->tab(tab))
        stored->reload();
    // Sent even when the tab no longer exists; otherwise the reload has been requested first.
    emit formStored(tab);
}
