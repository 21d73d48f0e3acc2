#pragma once

#include "audit/audit_scope.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace curavel::audit {

using Json = nlohmann::ordered_json;

// One line of a camp's audit trail. Entries only ever name fields, never their values, so no
// password, token or OTP can reach the trail.
struct Entry
{
    std::int64_t seq = 0; // 1, 2, 3... in the order of writing
    std::string at;       // UTC, as "2024-03-05T10:19:12.000Z"
    Actor who;
    // "insert", "update", "delete", "updateMany", "failedLogin", "upload", "fetch" or "print".
    std::string change;
    std::string collection;
    std::string recordId; // "" when the change names no single record
    std::vector<std::string> fields;
    Json detail = Json::object();
    // SHA-256 over the previous entry's hash and this entry, so that a removed or altered entry
    // breaks every hash after it.
    std::string hash;
};

// The chain hash of `entry` following `previousHash` ("" for the first entry), as lower-case hex.
std::string chainHash(const std::string &previousHash, const Entry &entry);

Json toJson(const Entry &entry);

// Which entries to read: from the day or time `since` (yyyy-MM-dd or an ISO time, UTC), about record
// `recordId`; `limit` 0 reads all.
struct Query
{
    std::string since;
    std::string recordId;
    bool newestFirst = false;
    std::int64_t limit = 0;
    std::int64_t offset = 0;
};

// A trail's last entry (its number and hash) as kept apart from the camp's database, so that entries
// cut from the end of the trail, its numbering rewound with them, are found: the chain alone cannot
// tell a shorter trail from a younger one.
struct Tail
{
    std::int64_t seq = 0;
    std::string hash;
};

// Where a camp's tail is kept: `keep` after each commit (never moving back), `kept` what was kept.
struct TailAnchor
{
    std::function<void(const Tail &)> keep;
    std::function<std::optional<Tail>()> kept;
};

// The outcome of checking the whole chain.
struct Check
{
    std::int64_t entries = 0;
    std::optional<std::string> problem; // what broke the chain first; none when intact
};

} // namespace curavel::audit
