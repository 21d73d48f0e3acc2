/*
 * Posts a patient's id to the server and drops the returned future, which does not cancel the
 * request.
 */
#include "dynamicFiles/cabin_entry.h"

#include "lockedFiles/api_service.h"

#include <QCborMap>

namespace CabinEntry {

void enterCabin(const QString &patientId)
{
    BasicApiProvider::instance().jsonApi(QStringLiteral("custom/cabinEntered"), "POST",
                                         QCborMap{{QStringLiteral("patientId"), patientId}}, true);
}

} // namespace CabinEntry
