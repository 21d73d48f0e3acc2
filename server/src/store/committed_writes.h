#pragma once

#include <functional>
#include <map>
#include <set>
#include <string>

namespace curavel::store {

// What the writes of one committed transaction touched in one collection: the fields updated, the
// fields given to records added (`inserted`: some were), and the records by id (none when a write
// matched records by a filter: then `anyRecord`).
struct CollectionWrites
{
    std::set<std::string> fields;
    std::set<std::string> insertedFields;
    std::set<std::string> ids;
    bool anyRecord = false;
    bool inserted = false;
};

// Stands for every field when what was written is not known field by field.
inline constexpr const char *kAnyField = "*";

// Collection name → what its writes touched; empty for a transaction that changed no record.
using CommittedWrites = std::map<std::string, CollectionWrites>;

// Told, on the committing thread right after COMMIT, what a write transaction changed.
using CommitListener = std::function<void(const CommittedWrites &)>;

} // namespace curavel::store
