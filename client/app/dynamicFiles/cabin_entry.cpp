#include "dynamicFiles/cabin_entry.h"

#include "lockedFiles/api_service.h"

#include <QJsonObject>

namespace CabinEntry {

void enterCabin(const QString &patientId)
{
    BasicApiProvider::instance().jsonApi(QStringLiteral("custom/cabinEntered"), "POST",
                                         QJsonObject{{QStringLiteral("patientId"), patientId}}, true);
}

} // namespace CabinEntry
