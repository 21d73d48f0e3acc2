#include "errors/refusal.h"
#include "support/test_database.h"

#include <gtest/gtest.h>

namespace {

// A statement PostgreSQL stops at its time-out is a busy server to the desk (503, try again), and
// the connection stays usable.
TEST(PostgresStore, AStatementPastItsTimeOutIsRefusedAsBusy)
{
    if (curavel::testing::testDatabase().empty())
        GTEST_SKIP() << "runs on PostgreSQL";
    const auto connection = curavel::testing::openCampDatabase({}, "camp_timeout_probe");
    connection->execute("SET statement_timeout = '50ms'");
    try {
        connection->prepare("SELECT pg_sleep(2)").step();
        ADD_FAILURE() << "the statement was not stopped";
    } catch (const curavel::Refusal &refusal) {
        EXPECT_EQ(refusal.status, 503);
        EXPECT_STREQ(refusal.what(), "NotAcceptableError: The Server Is Busy, Please Try Again");
    }
    auto after = connection->prepare("SELECT 1");
    ASSERT_TRUE(after.step());
    EXPECT_EQ(after.integer(0), 1);
}

} // namespace
