// The demo camp, read over HTTP as the client's session load and screens read it.
#include "support/test_camp_server.h"

#include <gtest/gtest.h>

#include <set>

using namespace curavel::testing;

namespace {

// Starts a test server, signs in as its administrator and reads the demo records model by model
// through common/getAll. Each read goes through one helper, which posts the model and filter and
// hands back the docs array of the reply; a status other than 200 is recorded as a failure without
// ending the test. Loops over a list check nothing when it is empty, so the sets gathered on the
// way and the size checks prove that levels, medicines and patients are there.
Json all(const TestCampServer &server, const std::string &token, const std::string &model, const Json &where)
{
    const Answer answer = server.post("common/getAll", {{"useModel", model}, {"useWhere", where}}, token);
    EXPECT_EQ(answer.status, 200) << model << ": " << answer.raw;
    return answer.body["data"]["docs"];
}

// True when at least one three-byte character lies in first to last, both ends included. The loop
// bound adds to i instead of subtracting from the size, so a text shorter than three bytes ends at
// once with no unsigned wrap-around.
bool containsCodePoint(const std::string &text, char32_t first, char32_t last)
{
    // UTF-8 three-byte sequences cover both scripts (U+0900–U+0A7F).
    for (size_t i = 0; i + 2 < text.size(); ++i) {
        const auto c0 = static_cast<unsigned char>(text[i]);
        // A lead byte of a three-byte sequence has the bits 1110 on top and a continuation byte
        // has 10, so moving one byte at a time cannot start in the middle of a character.
        if ((c0 & 0xF0) != 0xE0)
            continue;
        // For example E0 A4 85 gives 0, 0x24 << 6 = 0x900 and 5, together U+0905, which lies in
        // the first script's range.
        const char32_t point = ((c0 & 0x0F) << 12) | ((text[i + 1] & 0x3F) << 6) | (text[i + 2] & 0x3F);
        if (point >= first && point <= last)
            return true;
    }
    return false;
}

TEST(DemoCamp, HoldsEveryKindOfRecordTheScreensNeed)
{
    TestCampServer server;
    const std::string token = server.loginAdmin();

    std::set<int> kinds;
    for (const Json &level : all(server, token, "AccessLevel", {{"status", {{"$ne", 0}}}})) {
        kinds.insert(level["status"].get<int>());
        EXPECT_EQ(level["pageControls"].size(), 24u) << level["accessName"];
        EXPECT_EQ(level["activityControls"].size(), 11u) << level["accessName"];
        EXPECT_TRUE(level["activityControls"]["notify1"].is_number_integer());
    }
    // Comparing whole sets fails on a missing kind and on an unexpected one alike.
    EXPECT_EQ(kinds, (std::set<int>{1, 2, 3}));

    std::set<std::string> valueTypes;
    for (const Json &medicine : all(server, token, "MedicineInfo", {{"status", 1}})) {
        valueTypes.insert(medicine["valueType"]);
        EXPECT_TRUE(containsCodePoint(medicine["cabinDataHindi"], U'\u0900', U'\u097F')) << medicine["valueName"];
        EXPECT_TRUE(containsCodePoint(medicine["cabinDataPunjabi"], U'\u0A00', U'\u0A7F')) << medicine["valueName"];
        EXPECT_FALSE(medicine["cabinDataEnglish"].get<std::string>().empty());
    }
    EXPECT_EQ(valueTypes.size(), 4u);

    // Kept in a variable because begin and end must come from the same array.
    const Json categories = all(server, token, "DistanceCategory", {{"status", 1}});
    EXPECT_TRUE(std::any_of(categories.begin(), categories.end(),
                            [](const Json &c) { return c["_id"] == "6346e5cecd81c6d6951d3c1b"; }));

    // Every prescriber sits in a cabin: an account of a kind-3 level.
    for (const Json &prescriber : all(server, token, "Prescriber", {{"status", 1}}))
        EXPECT_EQ(prescriber["cabinNumber"]["accessLevel"]["status"], 3) << prescriber["prescriberName"];
    EXPECT_FALSE(all(server, token, "Doctor", {{"status", 1}}).empty());

    std::set<std::string> stages;
    const Json patients = all(server, token, "Patient", {{"status", 1}});
    for (const Json &patient : patients)
        stages.insert(patient["patientType"].get<std::string>() + " " + patient["patientLevel"].get<std::string>());
    EXPECT_GE(patients.size(), 18u);
    // The patient count is a lower bound, but the stages are exact: a new pairing of type and
    // level in the demo data has to be added here.
    EXPECT_EQ(stages,
              (std::set<std::string>{"NEW PREREG", "NEW TOKEN", "NEW ALLOCATED", "NEW PRESCRIBED", "OLD PREREG",
                                     "OLD TOKEN"}));
}

} // namespace
