// A record that would break a unique index is refused with that index's own message.
#include "support/store_fixture.h"

namespace {

using namespace curavel::testing;

class UniqueIndexes : public StoreTest
{};

TEST_F(UniqueIndexes, EachIndexOfACollectionNamesItsOwnClash)
{
    struct Case
    {
        const char *index;
        Json taken; // held by a first patient, then asked for by a second one
        const char *message;
    };
    const Case cases[] = {
        {"registration",
         {{"patientType", "OLD"}, {"campSeries", "C7"}, {"allocatedNo", 125}},
         "This Regn # is already given to another patient of the series"},
        {"new token", {{"patientType", "NEW"}, {"tokenNo", 7}}, "This Token # is already given to another new patient"},
    };
    for (const Case &c : cases) {
        Json patient = {{"patientName", "Asha Rani"}, {"distanceCategory", defaultCategory}};
        patient.update(c.taken);
        store->insertRaw("Patient", patient);
        int status = 0;
        EXPECT_EQ(refusal([&] { store->insertRaw("Patient", patient); }, &status),
                  std::string("NotAcceptableError: ") + c.message)
            << c.index;
        EXPECT_EQ(status, 406) << c.index;
    }
}

} // namespace

namespace {

// A camp written before user names were unique still opens: of the accounts sharing a name the one
// made first keeps it, and a later one signs in again once given a name of its own.
TEST_F(UniqueIndexes, ACampHoldingOneUserNameTwiceOpensAndTheFirstAccountKeepsIt)
{
    const std::string level = accessLevel("Reception");
    auto connection = connect();
    connection->execute("DROP INDEX \"AdminStaff_unique_userNameKey\"");
    const std::string first = staff("First Desk", "desk", level);
    const std::string second = staff("Second Desk", "DESK", level);
    store.reset();
    connection->execute("ALTER TABLE \"AdminStaff\" DROP COLUMN \"userNameKey\"");
    connection->setLayoutVersion(2);
    connection.reset();
    reopen();

    const auto holder = [&](const std::string &key) {
        const auto found = store->findRaw("AdminStaff", {{"userNameKey", key}, {"status", 1}});
        return found ? found->value("_id", "") : "";
    };
    EXPECT_EQ(holder("desk"), first);
    EXPECT_EQ(refusal([&] { staff("Third Desk", "Desk", level); }),
              "NotAcceptableError: The user name \"Desk\" is already taken in this camp (letter case and leading "
              "zeros do not count): choose another one");
    store->updateRaw("AdminStaff", second, {{"staffContact", "desk 2"}});
    EXPECT_EQ(holder("desk 2"), second);
}

} // namespace
