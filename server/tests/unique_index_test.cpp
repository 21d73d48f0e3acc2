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
