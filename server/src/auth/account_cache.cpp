/*
 * Keeps accounts in memory so that repeated lookups skip the database; find() reads outside the
 * lock and uses the camp's generation to tell whether a drop came in between.
 */
#include "auth/account_cache.h"

namespace curavel::auth {

std::shared_ptr<const AccountCache::Account> AccountCache::find(const std::string &newDbName,
                                                                const std::string &staffId, const Read &read)
{
    std::uint64_t generation = 0;
    {
        const std::lock_guard lock(m_mutex);
        Camp &camp = m_camps[newDbName];
        if (const auto kept = camp.accounts.find(staffId); kept != camp.accounts.end())
            return kept->second;
        // If the read starts at generation 4 and a drop moves it to 5, the result is still
        // returned but not kept.
        generation = camp.generation;
    }
    auto fresh = read();
    if (!fresh)
        return nullptr;
    auto found = std::make_shared<const Account>(std::move(*fresh));
    {
        const std::lock_guard lock(m_mutex);
        Camp &camp = m_camps[newDbName];
        // A drop since the read began may stand for a write the read did not see.
        if (camp.generation == generation)
            camp.accounts.insert_or_assign(staffId, found);
    }
    return found;
}

void AccountCache::written(const std::string &newDbName, const store::CommittedWrites &writes)
{
    if (!writes.contains("AdminStaff") && !writes.contains("AccessLevel"))
        return;
    const std::lock_guard lock(m_mutex);
    Camp &camp = m_camps[newDbName];
    ++camp.generation;
    camp.accounts.clear();
}

void AccountCache::forgetEverything()
{
    const std::lock_guard lock(m_mutex);
    // Camps stay in the map: an erased one would start again at generation 0, which a read still
    // running could take for its own.
    for (auto &[name, camp] : m_camps) {
        ++camp.generation;
        camp.accounts.clear();
    }
}

} // namespace curavel::auth
