/*
 * Keeps the open change streams by camp, within limits in total, per camp and per desk session,
 * and hands each commit's announcement to the streams of its camp. The mutex guards the maps and
 * the total; publish copies a camp's streams under it and works on the copy, so verifying logins
 * and announcing do not hold up desks that come and go. A commit that touches a desk's own account
 * or access level has its login verified again first.
 */
#include "feed/change_feed.h"

#include "schema/collections.h"

#include <algorithm>
#include <cstdio>

namespace curavel::feed {

namespace {

// anyRecord marks writes that may concern any id, so it matches whatever id is asked for.
bool touches(const store::CommittedWrites &written, const char *collection, const std::string &id)
{
    const auto found = written.find(collection);
    return found != written.end() && (found->second.anyRecord || found->second.ids.contains(id));
}

} // namespace

// Gives either the desk with its present rights or the message its stream is to end with; an
// exception becomes such a message too.
std::variant<Desk, std::string> ChangeFeed::verified(const Desk &desk) const
{
    try {
        return m_verify(desk.authorization);
    } catch (const std::exception &error) {
        // The desk cannot be told what it may read now: it opens its stream again.
        std::fprintf(stderr, "internal error verifying a change stream's login: %s\n", error.what());
        return std::string("Something Went Wrong");
    }
}

ChangeFeed::ChangeFeed(Bounds bounds, Verify verify) : m_bounds(bounds), m_verify(std::move(verify)) {}

std::shared_ptr<Subscription> ChangeFeed::subscribe(Desk desk)
{
    std::lock_guard lock(m_mutex);
    // Looking up with [] creates missing entries, so a refused subscription must remove those it
    // left empty, or the maps would grow with each refusal.
    auto &camp = m_camps[desk.camp];
    std::size_t &ofDesk = m_perDesk[desk.sessionId];
    if (m_total >= m_bounds.total || camp.size() >= m_bounds.perCamp || ofDesk >= m_bounds.perDesk) {
        if (ofDesk == 0)
            m_perDesk.erase(desk.sessionId);
        if (camp.empty())
            m_camps.erase(desk.camp);
        return nullptr;
    }
    ++ofDesk;
    ++m_total;
    camp.push_back(std::make_shared<Subscription>(std::move(desk)));
    return camp.back();
}

// Calling this twice is harmless: a stream no longer listed returns before any count is lowered.
// The lookup uses the desk's camp and sessionId, so both must stay what they were at subscribe,
// even after an update.
void ChangeFeed::unsubscribe(const std::shared_ptr<Subscription> &subscription)
{
    const Desk desk = subscription->desk();
    std::lock_guard lock(m_mutex);
    const auto camp = m_camps.find(desk.camp);
    if (camp == m_camps.end())
        return;
    auto &streams = camp->second;
    const auto found = std::find(streams.begin(), streams.end(), subscription);
    if (found == streams.end())
        return;
    streams.erase(found);
    if (streams.empty())
        m_camps.erase(camp);
    if (--m_perDesk[desk.sessionId] == 0)
        m_perDesk.erase(desk.sessionId);
    --m_total;
}

std::vector<std::shared_ptr<Subscription>> ChangeFeed::campStreams(const std::string &camp) const
{
    std::lock_guard lock(m_mutex);
    const auto found = m_camps.find(camp);
    return found == m_camps.end() ? std::vector<std::shared_ptr<Subscription>>{} : found->second;
}

void ChangeFeed::publish(const std::string &camp, const store::CommittedWrites &written) noexcept
{
    try {
        const Announcement announcement = announcementOf(written);
        // The copied shared pointers keep a stream alive if it unsubscribes during the loop.
        for (const auto &subscription : campStreams(camp)) {
            const Desk desk = subscription->desk();
            // Logins end and levels change by writes of the account or its level.
            if (touches(written, "AdminStaff", desk.staffId) || touches(written, "AccessLevel", desk.levelId)) {
                // A login that no longer holds ends the stream without the announcement. Otherwise
                // the desk is updated before announce, so the news meets its new rights.
                const auto now = verified(desk);
                if (const auto *message = std::get_if<std::string>(&now)) {
                    subscription->end(*message);
                    continue;
                }
                subscription->update(std::get<Desk>(now));
            }
            subscription->announce(announcement);
        }
    } catch (const std::exception &error) {
        std::fprintf(stderr, "internal error telling the desks of camp %s about a change: %s\n", camp.c_str(),
                     error.what());
    }
}

void ChangeFeed::publishEverything() noexcept
{
    // Marks any field and any record of each collection as written, so publish verifies every
    // desk's login again and announces all patient states.
    store::CommittedWrites everything;
    for (const auto &collection : schema::collections()) {
        store::CollectionWrites &any = everything[std::string(collection.name)];
        any.fields = {store::kAnyField};
        any.anyRecord = true;
    }
    std::vector<std::string> camps;
    {
        // Only the names are taken under the lock: publish locks the same mutex through
        // campStreams, so calling it from here would lock it twice.
        std::lock_guard lock(m_mutex);
        for (const auto &[camp, streams] : m_camps)
            camps.push_back(camp);
    }
    for (const std::string &camp : camps)
        publish(camp, everything);
}

std::size_t ChangeFeed::streams() const
{
    std::lock_guard lock(m_mutex);
    return m_total;
}

} // namespace curavel::feed
