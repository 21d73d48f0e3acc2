#pragma once

namespace curavel::store {

class Connection;

// Brings a camp database up to the current layout: numbered migrations (the engine's layout version), then
// the additive part taken from the collection table (columns and indexes that are missing).
void migrate(Connection &connection);

} // namespace curavel::store
