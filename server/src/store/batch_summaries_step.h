#pragma once

namespace curavel::store {

class Connection;

// Layout step 4: the print batches made before a batch kept its own summary get it from the slips
// they keep: `slipCount` and `firstTokens` (the first five slips' token numbers).
void fillBatchSummaries(Connection &connection);

} // namespace curavel::store
