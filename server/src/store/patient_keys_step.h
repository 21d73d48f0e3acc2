#pragma once

namespace curavel::store {

class Connection;

// Layout step 5: the match keys of the patients' names, relatives' names and contact numbers, which
// the duplicate check at registration looks patients up by.
void fillPatientKeys(Connection &connection);

} // namespace curavel::store
