#include "forms/entry/common_area_controller.h"

#include "navigation/app_navigator.h"
#include "notices/notice_center.h"

#include <QTimer>

CommonAreaController::CommonAreaController(QObject *parent) : BaseController(parent) {}

void CommonAreaController::open()
{
    m_session = AppNavigator::instance().arguments().value(sessionArgument).value<FormSession *>();
    if (m_session)
        ++m_formKey;
    emit handOverChanged();
    if (!m_session) {
        // Opened without a form: leave once the page is up, so the stack is not changed mid-push.
        // With nothing under it the page gives way to the start page.
        QTimer::singleShot(0, this, [] {
            if (!AppNavigator::instance().back())
                AppNavigator::instance().offAllNamed(QStringLiteral("/splash"));
        });
        return;
    }
}

QString CommonAreaController::pageTitle() const
{
    return (formMode() == QLatin1String("EDIT") ? QStringLiteral("Edit ") : QStringLiteral("New ")) + formTitle();
}

void CommonAreaController::save()
{
    if (m_session)
        m_session->save();
}

void CommonAreaController::requestDelete()
{
    if (!showDelete())
        return;
    ConfirmRequest request;
    request.message = QStringLiteral("You won't be able to revert this!");
    request.confirmLabel = QStringLiteral("Delete");
    request.destructive = true;
    NoticeCenter::instance().confirm(request, [session = m_session] {
        if (session)
            session->remove();
    });
}
