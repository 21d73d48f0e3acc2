#pragma once

#include "http/api_call.h"

namespace curavel::http {

// common/getAll, getOne, getMultipleAll, typeData, insertOne, updateOne: the camp's generic data
// interface, run in the caller's camp after the write permissions are checked.
void addGenericEndpoints(EndpointTable &table);

} // namespace curavel::http
