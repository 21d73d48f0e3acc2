#pragma once

#include "schema/collections.h"
#include "store/camp_store.h"
#include "store/database.h"
#include "store/population.h"

#include <map>
#include <string>
#include <string_view>

namespace curavel::store {

// Writes records in their reply form as JSON text straight from the rows, with no JSON tree per
// record: the same bytes as dumping Populator::reply of the stored record. Referenced records are
// written once per reply and their text reused. One ReplyText serves one reply.
class ReplyText
{
public:
    explicit ReplyText(Populator &populator) : populator_(populator) {}

    // Appends the reply form of the record the statement is on (columns as sql::storedColumns
    // gives them).
    void appendRecord(std::string &out, const schema::Collection &collection, const Statement &row);

private:
    const std::string &embedded(const schema::Collection &target, const std::string &id);

    Populator &populator_;
    std::map<std::pair<std::string_view, std::string>, std::string> cache_;
};

} // namespace curavel::store
