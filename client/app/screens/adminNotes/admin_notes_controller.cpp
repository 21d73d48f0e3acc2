/*
 * Fills a single list tab with admin notes and passes on its row actions: opening goes straight to
 * the timeline screen, while deleting waits for a confirmation and then uses the inherited
 * deleteRecord().
 */
#include "screens/adminNotes/admin_notes_controller.h"

#include "notices/notice_center.h"
#include "records/side_records.h"
#include "screens/timeline/timeline_controller.h"

#include <QPointer>

namespace {

QString text(const char *latin) { return QString::fromLatin1(latin); }

} // namespace

AdminNotesController::AdminNotesController(QObject *parent) : FormListController({}, parent) {}

void AdminNotesController::onInit()
{
    // The descending $natural sort returns the notes in reverse natural order, and the status
    // condition leaves out deactivated ones. The limit of 100 is repeated in addTab() below, so
    // change both together.
    const QCborMap query{{text("useModel"), text("AdminNote")},
                         {text("useWhere"), QCborMap{{text("status"), 1}}},
                         {text("useSort"), QCborMap{{text("$natural"), -1}}},
                         {text("useLimit"), 100},
                         {text("useMessage"), text("Admin Note")}};
    addTab<AdminNote>(text("Admin Note"), query, 100, QLatin1StringView("AdminNote"));
}

QStringList AdminNotesController::searchFields(int) const { return {text("adminNote")}; }

void AdminNotesController::openTimeline(const QVariantMap &patient) { TimelineController::open(patient); }

void AdminNotesController::askToDelete(const QString &noteId)
{
    ConfirmRequest request;
    request.style = ConfirmRequest::Card;
    request.cardKind = ConfirmRequest::Delete;
    request.message = text("You won't be able to revert this!");
    request.confirmLabel = text("Delete");
    request.destructive = true;
    NoticeCenter::instance().confirm(request, [self = QPointer(this), noteId] {
        // The answer can arrive after the screen is gone. The QPointer is null by then and nothing
        // is deleted. Tab 0 is the only tab.
        if (self)
            self->deleteRecord(0, noteId);
    });
}
