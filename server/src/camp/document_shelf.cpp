#include "camp/document_shelf.h"

namespace curavel::camp {

DocumentShelf::Bytes DocumentShelf::get(const std::string &key, const std::function<std::string()> &make)
{
    {
        std::lock_guard lock(m_mutex);
        if (const auto found = m_byKey.find(key); found != m_byKey.end()) {
            m_recent.splice(m_recent.begin(), m_recent, found->second);
            return found->second->bytes;
        }
    }
    // Two first requests at once may both render; the bytes are the same, and the first kept stays.
    Bytes made = std::make_shared<const std::string>(make());
    std::lock_guard lock(m_mutex);
    if (const auto found = m_byKey.find(key); found != m_byKey.end())
        return found->second->bytes;
    m_recent.push_front({key, made});
    m_byKey.emplace(key, m_recent.begin());
    m_bytes += made->size();
    while (m_bytes > m_byteLimit && m_recent.size() > 1) {
        m_bytes -= m_recent.back().bytes->size();
        m_byKey.erase(m_recent.back().key);
        m_recent.pop_back();
    }
    return made;
}

} // namespace curavel::camp
