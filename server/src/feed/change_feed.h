#pragma once

#include "feed/subscription.h"
#include "store/committed_writes.h"

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <variant>
#include <vector>

namespace curavel::feed {

// The desks listening for changes, by camp. After each commit (of this instance, or of another one
// relayed) every stream of the camp is told what changed, as far as its login may read it; a
// stream whose account or access level changed is verified again, and ends when its login has.
class ChangeFeed
{
public:
    struct Bounds
    {
        std::size_t perDesk = 2; // one stream, and its replacement while the old one is not yet noticed gone
        std::size_t perCamp = 1000;
        std::size_t total = 4000;
    };
    // Verifies a stream's login again: the desk as it is now, or the message to end the stream with.
    using Verify = std::function<std::variant<Desk, std::string>(const std::string &authorization)>;

    ChangeFeed(Bounds bounds, Verify verify);

    // A new stream of `desk`; none when a bound is reached.
    std::shared_ptr<Subscription> subscribe(Desk desk);
    void unsubscribe(const std::shared_ptr<Subscription> &subscription);

    // Tells the camp's streams of a commit. Never throws: the commit is done whatever happens here.
    void publish(const std::string &camp, const store::CommittedWrites &written) noexcept;
    // Tells every stream that anything may have changed (commits were missed), verifying every login.
    void publishEverything() noexcept;

    std::size_t streams() const;

private:
    std::vector<std::shared_ptr<Subscription>> campStreams(const std::string &camp) const;
    std::variant<Desk, std::string> verified(const Desk &desk) const;

    const Bounds m_bounds;
    const Verify m_verify;
    mutable std::mutex m_mutex;
    std::map<std::string, std::vector<std::shared_ptr<Subscription>>> m_camps;
    std::map<std::string, std::size_t> m_perDesk; // session id → open streams
    std::size_t m_total = 0;
};

} // namespace curavel::feed
