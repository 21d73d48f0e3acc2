#pragma once

#include "camp/outcome.h"
#include "query/query_document.h"
#include "tenancy/caller.h"

#include <optional>

namespace curavel::camp {

// custom/getHallWaiting. The hall screen names its tab by useModel ("MedicineInfo": how many wait
// per cabin; "DistanceCategory": which tokens the hall holds per cabin) and sends the hall limit as
// the text of useSort. useWhere says nothing the server needs.
struct HallWaitingQuery
{
    enum class Tab { Counting, Tokens };
    Tab tab = Tab::Counting;
    std::optional<std::int64_t> hallLimit; // none: the camp's configured one
    query::Paging paging;

    static HallWaitingQuery parse(const Json &body);
};

// One row per active cabin account, in cabin-number order, then one for new patients not yet in a
// cabin when there are any. Waiting = holding a token, not yet in the cabin. "Hall Counting" rows
// count them and name the lowest and highest token; "Hall Token" rows name the first and last of the
// first hall-limit tokens (the ones the hall holds). 0 to 0 when none wait.
Outcome hallWaiting(const tenancy::Caller &caller, const HallWaitingQuery &query);

} // namespace curavel::camp
