// Inputs a hostile or broken client may send: each gets a clear refusal (or a safe answer), never a
// crash, a hang, an internal error or a leaked secret.
#include "schema/collections.h"
#include "support/test_camp_server.h"

#include <gtest/gtest.h>

using namespace curavel::testing;

namespace {

// Sends malformed, oversized and hostile requests to a running test server and holds the refusals
// to one common standard. The shared check asks for a status in the 400s, a JSON body with data
// and a readable message, and no password hash in the answer. Several tests follow the refusals
// with an ordinary request, to show that the server still works. All requests are made as a
// logged-in administrator except the two plain GETs, so the refusals come from the input and not
// from missing rights.
class HostileInputTest : public ::testing::Test
{
protected:
    TestCampServer server;
    // Declared after `server`, which must be running before anyone can log in.
    std::string token = server.loginAdmin();

    // A complete and valid page read apart from `where`, so a refusal can be put down to the
    // filter alone.
    static Json patients(const Json &where)
    {
        return {
            {"useModel", "Patient"}, {"useSort", "patientName"}, {"useWhere", where}, {"useLimit", 10}, {"usePage", 1}};
    }
};

void expectCleanRefusal(const Answer &answer, const std::string &what)
{
    EXPECT_GE(answer.status, 400) << what;
    EXPECT_LT(answer.status, 500) << what << ": " << answer.raw;
    // An ASSERT here ends this helper only, not the calling test. It has to stand before the
    // lookups below, which need the body to be an object.
    ASSERT_TRUE(answer.body.is_object()) << what;
    EXPECT_TRUE(answer.body.contains("data")) << what;
    ASSERT_TRUE(answer.body["message"].is_string()) << what;
    EXPECT_FALSE(answer.body["message"].get<std::string>().empty()) << what;
    // Argon2 hashes in their usual text form begin with this mark, so finding it would mean that a
    // stored password hash had reached the answer.
    EXPECT_EQ(answer.raw.find("$argon2"), std::string::npos) << what;
}

TEST_F(HostileInputTest, BrokenBodiesAreRefusedReadably)
{
    const std::pair<const char *, std::string> bodies[] = {
        {"not JSON", "{\"useModel\": "}, {"a list", "[1, 2]"}, {"a number", "42"}, {"empty", ""}};
    for (const auto &[what, body] : bodies) {
        const Answer answer = server.postRaw("common/getAll", body, token);
        expectCleanRefusal(answer, what);
        // The list and the number are valid JSON but not objects; they must get the same 400 as
        // text that cannot be parsed.
        EXPECT_EQ(answer.status, 400) << what;
    }
}

TEST_F(HostileInputTest, HostileQueryDocumentsAreRefusedReadably)
{
    // The nested repetition in the regular expression multiplies to 100 × 100 × 100, a million
    // copies of one letter from a very short text. The two AdminStaff filters would let a client
    // test guesses about secret fields by watching which rows come back, so they are refused even
    // for an administrator.
    const std::pair<const char *, Json> documents[] = {
        {"unknown model", {{"useModel", "Users"}, {"useWhere", Json::object()}}},
        {"model of the wrong kind", {{"useModel", 7}, {"useWhere", Json::object()}}},
        {"page size as text", {{"useModel", "Patient"}, {"useWhere", Json::object()}, {"useLimit", "ten"}}},
        {"unknown field", patients({{"shoeSize", 42}})},
        {"SQL in a field name", patients({{"status = 1 OR 1=1; DROP TABLE Patient; --", 1}})},
        {"SQL-looking sort", {{"useModel", "Patient"}, {"useSort", "patientName; DROP TABLE Patient"}}},
        {"unknown operator", patients({{"patientName", {{"$where", "sleep(1000)"}}}})},
        {"regular expression too large to run",
         patients({{"patientName", {{"$regex", "((a{100}){100}){100}"}, {"$options", "i"}}}})},
        {"filter on a password",
         {{"useModel", "AdminStaff"}, {"useWhere", {{"staffPassword", {{"$regex", "^\\$argon2"}}}}}}},
        {"filter on sessions", {{"useModel", "AdminStaff"}, {"useWhere", {{"loginToken", {{"$exists", true}}}}}}},
    };
    for (const auto &[what, document] : documents)
        expectCleanRefusal(server.post("common/getAll", document, token), what);
    // The refusals changed nothing.
    EXPECT_EQ(server.post("common/getAll", patients({{"status", 1}}), token).status, 200);
}

TEST_F(HostileInputTest, CatastrophicPatternsRunInLinearTime)
{
    // A backtracking engine would take ages on this; the answer must simply come.
    const Answer answer =
        server.post("common/getAll", patients({{"patientName", {{"$regex", "(a+)+$"}, {"$options", "i"}}}}), token);
    // The pattern is valid, so it must be run and answered, not refused as the oversized one is.
    EXPECT_EQ(answer.status, 200) << answer.raw;
    EXPECT_TRUE(answer.body["data"]["docs"].is_array());
}

TEST_F(HostileInputTest, ControlCharactersInSearchTextsAreRefused)
{
    // The first text is built with an explicit length because a plain literal would end at its
    // NUL. The others cover a character at the start, middle and end, and the values 1F and 7F at
    // the edges of the ASCII control ranges.
    const std::string texts[] = {
        std::string("ra\0m", 4), std::string(1, '\0'), "ra\x01m", "\tram", "ram\x1f", "ram\x7f"};
    // Walks the schema itself, so a collection or text field added later is covered without
    // touching this test. Each text field costs twelve requests: six texts at two endpoints.
    for (const auto &collection : curavel::schema::collections())
        for (const auto &field : collection.fields) {
            if (field.kind != curavel::schema::Kind::Text)
                continue;
            for (const std::string &text : texts) {
                const std::string what = std::string(collection.name) + "." + std::string(field.name);
                const Json search = {{std::string(field.name), {{"$regex", text}, {"$options", "i"}}}};
                const Answer listed = server.post(
                    "common/getAll",
                    {{"useModel", std::string(collection.name)}, {"useWhere", search}, {"useLimit", 5}}, token);
                expectCleanRefusal(listed, what);
                const Answer typed = server.post("common/typeData",
                                                 {{"useModel", std::string(collection.name)},
                                                  {"textId", std::string(field.name)},
                                                  {"useWhere", search}},
                                                 token);
                expectCleanRefusal(typed, what + " in typeData");
                // The exact message is asked only where a search is allowed. Other fields may be
                // refused for a different reason first, so for them the common check is enough.
                if (collection.isSearchable(field.name)) {
                    EXPECT_EQ(listed.body["message"], "NotAcceptableError: Invalid Search Text") << what;
                    EXPECT_EQ(typed.body["message"], "NotAcceptableError: Invalid Search Text") << what;
                }
            }
        }
    // Tabs, NULs and the like are refused before any search; the same search without them runs.
    EXPECT_EQ(
        server.post("common/getAll", patients({{"patientName", {{"$regex", "ram"}, {"$options", "i"}}}}), token).status,
        200);
}

TEST_F(HostileInputTest, DeeplyNestedBodiesAreRefusedWhileTheServerKeepsAnswering)
{
    // `depth` counts the wrappings inside useWhere; the enclosing object adds one more level.
    // Built as text, since the point is what the server's reader does with it.
    const auto nested = [](const std::string &open, const std::string &close, int depth) {
        std::string text;
        for (int level = 0; level < depth; ++level)
            text += open;
        text += "1";
        for (int level = 0; level < depth; ++level)
            text += close;
        return "{\"useModel\": \"Patient\", \"useWhere\": " + text + "}";
    };
    // Each $and opens an object and a list, so 50,000 of them nest as deeply as 100,000 lists.
    // With 64 lists the body is 65 levels deep, one too many.
    const std::pair<const char *, std::string> bodies[] = {
        {"100,000 lists", nested("[", "]", 100'000)},
        {"50,000 $and", nested("{\"$and\":[", "]}", 50'000)},
        {"one past the limit", nested("[", "]", 64)},
    };
    for (const auto &[what, body] : bodies) {
        const Answer answer = server.postRaw("common/getAll", body, token);
        expectCleanRefusal(answer, what);
        EXPECT_EQ(answer.body["message"], "NotAcceptableError: The Request Is Nested Too Deeply") << what;
    }
    // At the limit the body is read, and refused only by the query's own rules.
    const Answer atLimit = server.postRaw("common/getAll", nested("[", "]", 63), token);
    expectCleanRefusal(atLimit, "at the limit");
    // It is still refused, because a list is no valid filter, but the message must differ. That
    // difference pins the limit from below, as the 64 lists above pin it from the other side.
    EXPECT_NE(atLimit.body["message"], "NotAcceptableError: The Request Is Nested Too Deeply");
    EXPECT_EQ(server.post("common/getAll", patients({{"status", 1}}), token).status, 200);
}

TEST_F(HostileInputTest, OversizeBodiesAreRefused)
{
    // 2 << 20 is 2,097,152 characters of padding, so with the text around it the body is slightly
    // over 2 MiB. It is well-formed JSON, which leaves its size as the reason for the 413.
    const std::string big = "{\"useModel\": \"Patient\", \"padding\": \"" + std::string(2 << 20, 'x') + "\"}";
    const Answer answer = server.postRaw("common/getAll", big, token);
    expectCleanRefusal(answer, "2 MiB of JSON");
    EXPECT_EQ(answer.status, 413);
    const std::string huge(8 << 20, 'x');
    // Only the common check applies to this larger body; its exact status is left open.
    expectCleanRefusal(server.postRaw("common/getAll", huge, token), "8 MiB");
}

TEST_F(HostileInputTest, UnknownEndpointsAndMethodsAreRefused)
{
    expectCleanRefusal(server.post("common/dropAll", Json::object(), token), "unknown endpoint");
    // The path exists but answers another method, so this and the next line show that the method
    // is checked along with the path.
    expectCleanRefusal(server.put("common/getAll", {{"useModel", "Patient"}}, token), "PUT on a read");
    expectCleanRefusal(server.post("common/updateOne", {{"useModel", "Patient"}}, token), "POST on the update");
    expectCleanRefusal(server.client().get("/curavel/_api/common/getAll"), "GET");
    // A path outside the API must be refused in the same JSON form, with data and a message, as
    // one inside it.
    expectCleanRefusal(server.client().get("/etc/passwd"), "outside the API");
}

} // namespace
