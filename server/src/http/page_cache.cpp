/*
 * Holds encoded replies per camp, under one mutex and for one change number at a time. find() and
 * keep() both go through current(), which empties a camp's pages when either call brings a newer
 * number.
 */
#include "http/page_cache.h"

namespace curavel::http {

// The caller must hold m_mutex and compare the numbers afterwards: with pages at 7, a call with 8
// empties them, while a call with 6 gets those of 7 back. A new camp starts at -1, so 0 already
// counts as newer.
PageCache::CampPages &PageCache::current(const std::string &camp, std::int64_t changeNumber)
{
    CampPages &pages = m_camps[camp];
    if (changeNumber > pages.changeNumber) {
        pages.replies.clear();
        pages.bytes = 0;
        pages.changeNumber = changeNumber;
    }
    return pages;
}

std::optional<Reply> PageCache::find(const std::string &camp, std::int64_t changeNumber, const std::string &tag)
{
    std::shared_ptr<const Reply> found;
    {
        std::lock_guard lock(m_mutex);
        const CampPages &pages = current(camp, changeNumber);
        if (pages.changeNumber != changeNumber)
            return std::nullopt;
        const auto entry = pages.replies.find(tag);
        if (entry == pages.replies.end())
            return std::nullopt;
        // Only the pointer is taken under the lock. The reply is copied after it, and the pointer
        // keeps it alive if another thread empties the pages meanwhile.
        found = entry->second;
    }
    return *found;
}

void PageCache::keep(const std::string &camp, std::int64_t changeNumber, const std::string &tag, const Reply &reply)
{
    // Copying and encoding come before the lock, so a large page does not hold up other readers.
    auto kept = std::make_shared<Reply>(reply);
    if (kept->encodedData.empty()) {
        kept->encodedData = store::replyDump(kept->data);
        kept->data = nullptr;
    }
    const std::size_t size = kept->encodedData.size() + kept->message.size() + tag.size();
    std::lock_guard lock(m_mutex);
    CampPages &pages = current(camp, changeNumber);
    // A page built from an older state than the camp's newest is not kept.
    if (pages.changeNumber != changeNumber || pages.bytes + size > m_bytesPerCamp)
        return;
    // When two threads built the same page, the second insert does nothing and its bytes are not
    // counted again.
    if (pages.replies.emplace(tag, std::move(kept)).second)
        pages.bytes += size;
}

} // namespace curavel::http
