/*
 * Builds the hall screen's rows from the camp's current records on each request. The request is
 * parsed into a tab, an optional limit and paging; active cabin accounts are then matched in
 * memory with the waiting patients' tokens by account id. Each token list may be cut to the hall
 * limit before it becomes a row, and paging comes last, over the finished rows. Token lists must
 * stay ascending, because a row takes its range from their two ends.
 */
#include "camp/hall_waiting.h"

#include "errors/refusal.h"

#include <algorithm>
#include <map>
#include <tuple>

namespace curavel::camp {

namespace {

using Tokens = std::vector<std::int64_t>;

// The cap of 15 digits keeps std::stoll within 64 bits, so callers convert without an overflow
// exception. The empty check is needed because all_of holds for empty text.
bool isDigits(const std::string &text)
{
    return !text.empty() && text.size() <= 15 &&
        std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Active cabin accounts, "2" before "10".
std::vector<Json> cabins(store::CampStore &store)
{
    Json levelIds = Json::array();
    for (const Json &level : store.findAllRaw("AccessLevel", {{"status", tenancy::Cabin}}))
        levelIds.push_back(level["_id"]);
    if (levelIds.empty())
        return {};
    std::vector<Json> accounts =
        store.findAllRaw("AdminStaff", {{"$and", {{{"status", 1}}, {{"accessLevel", {{"$in", levelIds}}}}}}});
    const auto order = [](const Json &account) {
        const std::string number = account.value("staffContact", "");
        // Numbers that are not plain digits sort last through INT64_MAX; equal values such as "7"
        // and "07" are ordered by their text, then by staff name.
        return std::make_tuple(isDigits(number) ? std::stoll(number) : INT64_MAX, number,
                               account.value("staffName", ""));
    };
    std::sort(accounts.begin(), accounts.end(), [&](const Json &a, const Json &b) { return order(a) < order(b); });
    return accounts;
}

// The waiting tokens in token order, by cabin account id; new patients not yet sent to a cabin under "".
std::map<std::string, Tokens> waitingTokens(store::CampStore &store)
{
    const Json waiting = {
        {"$and",
         {{{"status", 1}},
          {{"isInCabin", false}},
          {{"tokenNo", {{"$ne", 0}}}},
          {{"$or",
            {{{"patientLevel", "TOKEN"}}, {{"$and", {{{"patientType", "NEW"}}, {{"patientLevel", "ALLOCATED"}}}}}}}}}}};
    std::map<std::string, Tokens> byCabin;
    for (const Json &patient : store.findAllRaw("Patient", waiting, {{"tokenNo", 1}})) {
        // An old patient without a cabin belongs to no row and is left out; the "" list holds new
        // patients only.
        const std::string cabin = patient.value("tokenCabin", "");
        if (!cabin.empty() || patient.value("patientType", "") == "NEW")
            byCabin[cabin].push_back(patient.value("tokenNo", std::int64_t{0}));
    }
    return byCabin;
}

Json row(const std::string &name, const std::string &number, const Tokens &tokens)
{
    return {{"cabinName", name},
            {"cabinNumber", number},
            {"waitingCount", tokens.size()},
            {"tokenFrom", tokens.empty() ? 0 : tokens.front()},
            {"tokenTill", tokens.empty() ? 0 : tokens.back()}};
}

std::int64_t configuredHallLimit(store::CampStore &store)
{
    const auto camp = store.findRaw("BusinessInfo", {{"status", 1}});
    return camp ? camp->value("hallLimit", std::int64_t{0}) : 0;
}

} // namespace

HallWaitingQuery HallWaitingQuery::parse(const Json &body)
{
    HallWaitingQuery query;
    const Json model = body.value("useModel", Json());
    if (model == "MedicineInfo")
        query.tab = Tab::Counting;
    else if (model == "DistanceCategory")
        query.tab = Tab::Tokens;
    else
        notAcceptable("useModel Must Be \"MedicineInfo\" (Hall Counting) Or \"DistanceCategory\" (Hall Token)");
    // Text "40" sets the limit to 40 and "0" is a real limit of none; missing, empty or non-digit
    // text leaves it unset, so the configured limit applies.
    const Json limit = body.value("useSort", Json());
    if (limit.is_string() && isDigits(limit.get<std::string>()))
        query.hallLimit = std::stoll(limit.get<std::string>());
    query.paging = query::parsePaging(body, query::QueryLimits{});
    return query;
}

Outcome hallWaiting(const tenancy::Caller &caller, const HallWaitingQuery &query)
{
    store::CampStore &store = caller.store;
    const std::int64_t hallLimit = query.hallLimit.value_or(configuredHallLimit(store));
    auto tokens = waitingTokens(store);
    // Takes a copy, so the cut leaves the map intact. With tokens 12, 15, 18, 21 and limit 3, the
    // Tokens tab gives count 3, 12 to 18, and Counting gives count 4, 12 to 21. A negative limit
    // becomes 0, as the cast to size_t would make it huge.
    const auto shown = [&](Tokens list) {
        if (query.tab == HallWaitingQuery::Tab::Tokens && static_cast<std::int64_t>(list.size()) > hallLimit)
            list.resize(static_cast<std::size_t>(std::max<std::int64_t>(hallLimit, 0)));
        return list;
    };
    std::vector<Json> rows;
    for (const Json &cabin : cabins(store))
        rows.push_back(
            row(cabin.value("staffName", ""), cabin.value("staffContact", ""), shown(tokens[cabin.value("_id", "")])));
    if (!tokens[""].empty())
        rows.push_back(row("New Patients", "NEW", shown(tokens[""])));

    // Both ends are clamped to the row count, so a page past the end is empty. With 25 rows,
    // offset 20 and size 10, five rows go out and no next page is announced.
    const auto offset = std::min<std::int64_t>(query.paging.offset(), static_cast<std::int64_t>(rows.size()));
    const auto end = std::min<std::int64_t>(offset + query.paging.size, static_cast<std::int64_t>(rows.size()));
    Json docs = Json::array();
    for (auto at = offset; at < end; ++at)
        docs.push_back(std::move(rows[static_cast<std::size_t>(at)]));
    Json page = {{"docs", std::move(docs)}, {"hasNextPage", end < static_cast<std::int64_t>(rows.size())}};
    if (page["hasNextPage"] == true)
        page["nextPage"] = query.paging.page + 1;
    return {page, "Waiting Info"};
}

} // namespace curavel::camp
