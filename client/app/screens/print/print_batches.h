#pragma once

#include <QString>
#include <QVariantMap>

class ListTab;

// Print batches: a window's waiting prescriptions gathered by the server into one document.
namespace PrintBatches {

// The arguments that open the print screen on the document of batch `batchId`.
QVariantMap printArguments(const QString &batchId);

// Asks the server for a batch of window `window` ("100", "200" or "300"). When it makes one, `queue`
// refreshes (the batched patients leave it) and the print screen opens on the batch; a refusal (an
// empty queue, a window the account does not serve) is shown as the server words it and changes
// nothing.
void create(const QString &window, ListTab &queue);

} // namespace PrintBatches
