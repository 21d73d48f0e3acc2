/*
 * Has the server make a print batch of a window's waiting slips and opens the print screen on it.
 * question words the confirmation that a caller shows first; create sends the request, reloads the
 * queue and passes the batch number on through printArguments.
 */
#include "screens/print/print_batches.h"

#include "lists/list_tab.h"
#include "navigation/app_navigator.h"
#include "navigation/route_paths.h"
#include "network/basic_api_provider.h"

#include <QJsonObject>

namespace PrintBatches {

namespace {

QString slips(int count) { return count == 1 ? QStringLiteral("1 Slip") : QStringLiteral("%1 Slips").arg(count); }

// The refusals that mean the queue on screen is not the server's any more.
bool queueChanged(const QString &refusal)
{
    // The refusals are known only by their wording, so these texts must match the server's
    // messages.
    return refusal.contains(QLatin1StringView("No Prescription To Print")) ||
        refusal.contains(QLatin1StringView("Nothing Was Printed"));
}

} // namespace

QVariantMap printArguments(const QString &batchId, const QString &window)
{
    return {{QStringLiteral("selectedType"), QStringLiteral("medicineSlip")},
            {QStringLiteral("batchId"), batchId},
            {QStringLiteral("printWindow"), window}};
}

ConfirmRequest question(int window, int slipCount, bool searching)
{
    ConfirmRequest request;
    // The count carries its own noun: 1 gives "Print 1 Slip For Window 2?", 3 gives "Print 3 Slips
    // For Window 2?".
    request.title = QStringLiteral("Print %1 For Window %2?").arg(slips(slipCount)).arg(window);
    request.message = searching
        ? QStringLiteral("The search only narrows the rows shown: every waiting slip of the window is printed.")
        : QString();
    request.confirmLabel = QStringLiteral("Print");
    return request;
}

void create(const QString &window, int slipCount, ListTab &queue)
{
    QCborMap body{{QStringLiteral("window"), window}};
    // A count of 0 is left out of the request, so the server gets the window alone.
    if (slipCount > 0)
        body.insert(QStringLiteral("slipCount"), slipCount);
    BasicApiProvider::instance()
        .jsonApi(QStringLiteral("custom/createPrintBatch"), "POST", body, true)
        .then(&queue, [&queue, window](const Result<ApiReply> &reply) {
            if (!reply) {
                // The server client has shown the refusal.
                if (queueChanged(reply.error()))
                    queue.refreshNow();
                return;
            }
            // The reload comes before the number is read, so it happens whichever way the code
            // below ends.
            queue.refreshNow();
            const QJsonValue data = reply.value().body.toObject().value(QStringLiteral("data"));
            // The number may come as JSON text or as an integer: "57" and 57 both give "57".
            const QString batchId = data.isString() ? data.toString() : QString::number(data.toInteger());
            if (batchId.isEmpty()) {
                NoticeCenter::instance().myMaterialBanner(
                    QStringLiteral("The batch was made but its number did not arrive: open it from the side panel."),
                    QStringLiteral("error"));
                return;
            }
            AppNavigator::instance().toNamed(RoutePath::print, printArguments(batchId, window));
        });
}

} // namespace PrintBatches
