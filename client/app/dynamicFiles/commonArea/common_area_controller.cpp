/*
 * Takes the form a list screen left in the navigator's arguments and exposes it to the entry page.
 * open() fills the state that the other methods read; saving and deleting only run the actions
 * handed over with the form.
 */
#include "common_area_controller.h"

#include "dynamicFiles/global_controller.h"
#include "lockedFiles/notice_center.h"
#include "routes/app_navigator.h"

#include <QTimer>

CommonAreaController::CommonAreaController(QObject *parent) : BaseController(parent) {}

void CommonAreaController::open()
{
    const std::optional<FormHandOver> handOver = FormHandOver::fromArguments(AppNavigator::instance().arguments());
    if (!handOver) {
        // Opened without a form: leave once the page is up, so the stack is not changed mid-push.
        QTimer::singleShot(0, this, [] { AppNavigator::instance().back(); });
        return;
    }
    m_handOver = *handOver;
    m_form = handOver->formFields;
    m_pictureHost = handOver->pictureHost;
    emit handOverChanged();
    // Each successful open() changes the form key, even when the same form is handed over again.
    GlobalController::instance().renewFormKey();
}

void CommonAreaController::onReady() { GlobalController::instance().setBusy(false); }

QString CommonAreaController::pageTitle() const
{
    return (formMode() == QLatin1String("EDIT") ? QStringLiteral("Edit ") : QStringLiteral("New ")) + formTitle();
}

bool CommonAreaController::showDelete() const
{
    return m_handOver.showDelete && formMode() == QLatin1String("EDIT");
}

void CommonAreaController::save()
{
    // The form is held by a QPointer, so nothing is saved once it has been destroyed.
    if (m_form && m_handOver.saveButtonTrigger.run)
        m_handOver.saveButtonTrigger.run();
}

void CommonAreaController::requestDelete()
{
    if (!showDelete() || !m_handOver.deleteButtonTrigger.run)
        return;
    ConfirmRequest request;
    request.message = QStringLiteral("You won't be able to revert this!");
    request.confirmLabel = QStringLiteral("Delete");
    request.destructive = true;
    // The action is copied into the callback, so a later open() cannot change what this
    // confirmation deletes.
    NoticeCenter::instance().confirm(request, [trigger = m_handOver.deleteButtonTrigger] { trigger.run(); });
}
