#pragma once

#include "audit/audit_entry.h"

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace curavel::store {

// The audit entries of reads, appended by a thread of its own a moment after they are queued and in
// the order they were queued, so that a read never waits for the camp's writers. `append` writes one
// batch of them in one write transaction. A batch that fails is reported on stderr and tried again a
// second later.
class AuditQueue
{
public:
    using Append = std::function<void(const std::vector<audit::Entry> &)>;
    explicit AuditQueue(Append append);
    // Writes what is still queued, then ends the thread.
    ~AuditQueue();
    AuditQueue(const AuditQueue &) = delete;
    AuditQueue &operator=(const AuditQueue &) = delete;

    void add(audit::Entry entry);
    // Returns once every entry queued before the call has been tried at least once.
    void flush();

private:
    void work();

    const Append m_append;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_tried;
    std::vector<audit::Entry> m_queued;
    // Entries queued so far, and of them those tried (written, or failed and queued again).
    std::uint64_t m_added = 0;
    std::uint64_t m_triedCount = 0;
    bool m_stopping = false;
    std::thread m_thread; // started with the first entry
};

} // namespace curavel::store
