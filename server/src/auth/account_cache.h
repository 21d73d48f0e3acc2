#pragma once

#include "store/committed_writes.h"
#include "tenancy/access_level.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace curavel::auth {

// The accounts that signed requests name, with their access levels, kept per camp so that a request
// reads neither from the database. Any committed write to a camp's accounts or access levels (this
// instance's own, or one another instance announces) drops the camp's accounts; a read that began
// before such a write is never kept.
class AccountCache
{
public:
    struct Account
    {
        nlohmann::json staff;
        tenancy::AccessLevel level;
    };
    using Read = std::function<std::optional<Account>()>;

    // The account `staffId` of camp `newDbName`: the kept one, or what `read` finds (kept for later);
    // null when `read` finds none.
    std::shared_ptr<const Account> find(const std::string &newDbName, const std::string &staffId, const Read &read);
    // A committed write of the camp: drops its accounts when it touched them.
    void written(const std::string &newDbName, const store::CommittedWrites &writes);
    // Writes went unannounced (the instances' relay was interrupted): drops every camp's accounts.
    void forgetEverything();

private:
    struct Camp
    {
        std::uint64_t generation = 0; // moves on at each drop
        std::map<std::string, std::shared_ptr<const Account>> accounts;
    };
    std::mutex m_mutex;
    std::map<std::string, Camp> m_camps;
};

} // namespace curavel::auth
