#pragma once

#include "notices/notice_center.h"

#include <QString>
#include <QVariantMap>

class ListTab;

// Print batches: a window's waiting prescriptions gathered by the server into one document.
namespace PrintBatches {

// The arguments that open the print screen on the document of batch `batchId` of window `window`
// ("100", "200" or "300").
QVariantMap printArguments(const QString &batchId, const QString &window);

// The question before printing `slipCount` slips at window `window` (1 to 3): "Print 20 Slips For
// Window 1?". While a search narrows the list it also says that the whole queue is printed.
ConfirmRequest question(int window, int slipCount, bool searching);

// Asks the server for a batch of window `window` ("100", "200" or "300") holding the `slipCount`
// slips the user agreed to (0: the whole queue, unasked). When it makes one, `queue` refreshes (the
// batched patients leave it) and the print screen opens on the batch. A refusal is shown as the
// server words it; when the queue has changed meanwhile (empty now, or another count) `queue`
// reloads, so the rows another desk printed drop.
void create(const QString &window, int slipCount, ListTab &queue);

} // namespace PrintBatches
