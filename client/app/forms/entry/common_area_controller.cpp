/*
 * Handles two exits of the entry form page: leaving one opened without a form, and deleting a
 * record once the user confirms. The deletion itself is left to the session, which only receives
 * the request.
 */
#include "forms/entry/common_area_controller.h"

#include "forms/entry/form_list_controller.h"
#include "navigation/app_navigator.h"
#include "navigation/route_paths.h"
#include "notices/notice_center.h"

#include <QPointer>
#include <QTimer>

CommonAreaController::CommonAreaController(QObject *parent) : BaseController(parent) {}

void CommonAreaController::leaveEmpty()
{
    // Deferred, so the stack is not changed mid-push.
    QTimer::singleShot(0, this, [] {
        if (!AppNavigator::instance().back())
            AppNavigator::instance().offAllNamed(RoutePath::splash);
    });
}

void CommonAreaController::requestDelete(FormSession *session)
{
    if (!session || !session->showDelete())
        return;
    ConfirmRequest request;
    request.message = QStringLiteral("You won't be able to revert this!");
    request.confirmLabel = QStringLiteral("Delete");
    request.destructive = true;
    // The session may be gone before the user answers, so the callback holds a QPointer and then
    // does nothing.
    NoticeCenter::instance().confirm(request, [guarded = QPointer<FormSession>(session)] {
        if (guarded)
            guarded->remove();
    });
}
