#pragma once

#include "dynamicFiles/base_controller.h"
#include "dynamicFiles/commonArea/form_hand_over.h"
#include "dynamicFiles/commonArea/form_list_controller.h"
#include "lockedFiles/form_fields/form_model.h"

#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

// The entry form page: shows the form a list screen handed over, titled "New ..." or "Edit ...",
// and runs the screen's Save action and, once confirmed, its Delete action. Without a handed-over
// form there is nothing to show and the page closes.
class CommonAreaController : public BaseController
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Controllers are looked up through MainBinding.find")

    Q_PROPERTY(QString formTitle READ formTitle NOTIFY handOverChanged)
    Q_PROPERTY(QString formMode READ formMode NOTIFY handOverChanged)
    Q_PROPERTY(QString pageTitle READ pageTitle NOTIFY handOverChanged)
    Q_PROPERTY(FormModel *form READ form NOTIFY handOverChanged)
    Q_PROPERTY(bool showDelete READ showDelete NOTIFY handOverChanged)
    Q_PROPERTY(FormListController *pictureHost READ pictureHost NOTIFY handOverChanged)

public:
    explicit CommonAreaController(QObject *parent = nullptr);

    void onReady() override;

    // Takes the form handed to the page on top; a page opened without one closes. A page opening
    // while the previous form page is still leaving shares this controller, so each page calls it.
    Q_INVOKABLE void open();

    QString formTitle() const { return m_handOver.formTitle; }
    QString formMode() const { return m_handOver.formMode; }
    QString pageTitle() const;
    FormModel *form() const { return m_form; }
    // Delete is offered only for an existing record.
    bool showDelete() const;
    FormListController *pictureHost() const { return m_pictureHost; }

    // The Save button (the view has taken the keyboard focus away).
    Q_INVOKABLE void save();
    // The Delete button: asks first, then runs the delete action.
    Q_INVOKABLE void requestDelete();

signals:
    void handOverChanged();

private:
    FormHandOver m_handOver;
    QPointer<FormModel> m_form;
    QPointer<FormListController> m_pictureHost;
};
