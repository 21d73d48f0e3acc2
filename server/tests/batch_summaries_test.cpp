// A camp written before print batches kept their side panel summary gains it when opened.
#include "support/store_fixture.h"

namespace {

using namespace curavel::testing;

// Stores print batches, takes their table back to an earlier layout over a direct connection, and
// checks that reopening the camp fills in the summary columns again.
class BatchSummaries : public StoreTest
{};

TEST_F(BatchSummaries, PrintBatchesFromBeforeTheirSummaryGetItFromTheirSlips)
{
    // Six slips against a list of five first tokens: the count must be 6 while "106" stays out of
    // the list.
    Json slips = Json::array();
    for (const char *token : {"101", "102", "103", "104", "105", "106"})
        slips.push_back({{"tokenNo", token}, {"rxNo", "9"}});
    const auto batch = store->insertRaw("PrintBatch", {{"printWindow", "100"}, {"slips", slips}});
    const auto empty = store->insertRaw("PrintBatch", {{"printWindow", "200"}});
    // Closes the camp's store before its table is altered underneath.
    store.reset();
    {
        auto connection = connect();
        for (const char *column : {"slipCount", "firstTokens", "supersededSlips"})
            connection->execute(std::string("ALTER TABLE \"PrintBatch\" DROP COLUMN \"") + column + "\"");
        // Marks the camp as having the older layout, to match the dropped columns.
        connection->setLayoutVersion(3);
    }
    reopen();
    const auto summary = [&](const std::string &id) {
        const Json found = store->getOne({{"useModel", "PrintBatch"}, {"useWhere", {{"_id", id}}}});
        return Json{found["slipCount"], found["firstTokens"], found["supersededSlips"]};
    };
    EXPECT_EQ(summary(batch), (Json{6, {"101", "102", "103", "104", "105"}, Json::array()}));
    EXPECT_EQ(summary(empty), (Json{0, Json::array(), Json::array()}));
}

} // namespace
