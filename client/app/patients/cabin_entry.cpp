/*
 * Posts the patient's id to the server and drops the returned future, so a caller learns nothing
 * of the outcome.
 */
#include "patients/cabin_entry.h"

#include "network/basic_api_provider.h"

#include <QCborMap>

namespace CabinEntry {

void enterCabin(const QString &patientId)
{
    BasicApiProvider::instance().jsonApi(QStringLiteral("custom/cabinEntered"), "POST",
                                         QCborMap{{QStringLiteral("patientId"), patientId}}, true);
}

} // namespace CabinEntry
