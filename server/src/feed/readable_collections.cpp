/*
 * Asks the access table about each collection of the schema by name alone, with no particular
 * record, and sets the collection's bit where reading is allowed.
 */
#include "feed/readable_collections.h"

#include "camp/access_table.h"
#include "feed/announcement.h"
#include "schema/collections.h"

namespace curavel::feed {

std::uint32_t readableCollections(const tenancy::AccessLevel &level)
{
    std::uint32_t readable = 0;
    for (const auto &collection : schema::collections())
        if (camp::isAllowed(level, {.subject = collection.name, .action = camp::Action::Read}))
            readable |= collectionBit(collection.name);
    return readable;
}

} // namespace curavel::feed
