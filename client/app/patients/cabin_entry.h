#pragma once

#include <QString>

// The cabin's report that a patient has entered it. Nobody waits for the reply; a failure is told
// to the user by the server client.
namespace CabinEntry {

void enterCabin(const QString &patientId);

} // namespace CabinEntry
