#pragma once

#include "auth/sessions.h"
#include "http/api_call.h"

namespace curavel::http {

// common/getAll, getOne, getMultipleAll, typeData, insertOne, updateOne: the camp's generic data
// interface, run in the caller's camp as far as the caller's access level allows.
void addGenericEndpoints(EndpointTable &table, auth::Sessions &sessions);

} // namespace curavel::http
