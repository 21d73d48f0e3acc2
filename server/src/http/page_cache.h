#pragma once

#include "http/api_call.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>

namespace curavel::http {

// The page replies of each camp's current state, by page tag (http/page_tag.h): while nothing is
// committed in a camp, a page read again (by any desk of the same account) is answered with the reply
// already encoded. A camp's pages are forgotten at its next change number; beyond `bytesPerCamp` of
// them, pages are served without being kept.
class PageCache
{
public:
    explicit PageCache(std::size_t bytesPerCamp) : m_bytesPerCamp(bytesPerCamp) {}

    std::optional<Reply> find(const std::string &camp, std::int64_t changeNumber, const std::string &tag);
    // Keeps a successful reply, its data encoded once.
    void keep(const std::string &camp, std::int64_t changeNumber, const std::string &tag, const Reply &reply);

private:
    struct CampPages
    {
        std::int64_t changeNumber = -1;
        std::size_t bytes = 0;
        std::unordered_map<std::string, std::shared_ptr<const Reply>> replies;
    };
    // The camp's pages as of `changeNumber`, emptied when that is newer than theirs.
    CampPages &current(const std::string &camp, std::int64_t changeNumber);

    const std::size_t m_bytesPerCamp;
    std::mutex m_mutex;
    std::map<std::string, CampPages> m_camps;
};

} // namespace curavel::http
