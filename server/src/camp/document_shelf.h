#pragma once

#include <cstddef>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

namespace curavel::camp {

// Documents that never change once made (a print batch's slips are fixed when it is printed), kept
// as made so that each is rendered once. The least recently asked for go first when the bytes kept
// pass `byteLimit`.
class DocumentShelf
{
public:
    using Bytes = std::shared_ptr<const std::string>;
    explicit DocumentShelf(std::size_t byteLimit) : m_byteLimit(byteLimit) {}

    // The document kept under `key`, made by `make` (outside the lock) when there is none.
    Bytes get(const std::string &key, const std::function<std::string()> &make);

private:
    struct Kept
    {
        std::string key;
        Bytes bytes;
    };

    const std::size_t m_byteLimit;
    std::mutex m_mutex;
    std::size_t m_bytes = 0;
    std::list<Kept> m_recent; // most recently asked for first
    std::unordered_map<std::string, std::list<Kept>::iterator> m_byKey;
};

} // namespace curavel::camp
