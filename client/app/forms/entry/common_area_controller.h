#pragma once

#include "forms/entry/form_list_controller.h"
#include "forms/entry/form_session.h"
#include "forms/fields/form_model.h"
#include "navigation/base_controller.h"

#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

// The entry form page: shows the form session a list screen handed over, titled "New ..." or
// "Edit ...", and passes its Save and, once confirmed, its Delete to the session. Without a
// handed-over session there is nothing to show and the page closes.
class CommonAreaController : public BaseController
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("A screen's controller is made by its route")

    Q_PROPERTY(FormSession *session READ session NOTIFY handOverChanged)
    Q_PROPERTY(QString formTitle READ formTitle NOTIFY handOverChanged)
    Q_PROPERTY(QString formMode READ formMode NOTIFY handOverChanged)
    Q_PROPERTY(QString pageTitle READ pageTitle NOTIFY handOverChanged)
    Q_PROPERTY(FormModel *form READ form NOTIFY handOverChanged)
    Q_PROPERTY(bool showDelete READ showDelete NOTIFY handOverChanged)
    Q_PROPERTY(FormListController *pictureHost READ pictureHost NOTIFY handOverChanged)
    // Renewed for each form handed over.
    Q_PROPERTY(int formKey READ formKey NOTIFY handOverChanged)

public:
    // The navigation argument that carries the session.
    static inline const QString sessionArgument = QStringLiteral("formSession");

    explicit CommonAreaController(QObject *parent = nullptr);

    // Takes the form session handed to the page on top; a page opened without one closes. A page
    // opening while the previous form page is still leaving shares this controller, so each page
    // calls it.
    Q_INVOKABLE void open();

    FormSession *session() const { return m_session; }
    QString formTitle() const { return m_session ? m_session->formTitle() : QString(); }
    QString formMode() const { return m_session ? m_session->formMode() : QStringLiteral("NEW"); }
    QString pageTitle() const;
    FormModel *form() const { return m_session ? m_session->form() : nullptr; }
    bool showDelete() const { return m_session && m_session->showDelete(); }
    FormListController *pictureHost() const { return m_session ? m_session->pictureHost() : nullptr; }
    int formKey() const { return m_formKey; }

    // The Save button (the view has taken the keyboard focus away).
    Q_INVOKABLE void save();
    // The Delete button: asks first, then asks the session to delete.
    Q_INVOKABLE void requestDelete();

signals:
    void handOverChanged();

private:
    QPointer<FormSession> m_session;
    int m_formKey = 0;
};
