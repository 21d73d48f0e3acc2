#include "store/reply_text.h"
#include "support/store_fixture.h"

#include <string>
#include <vector>

using curavel::store::Json;
using curavel::testing::StoreTest;

namespace {

// Patients with many ties in every sort key, absent tokens and check-in times, some deleted.
class PageSeek : public StoreTest
{
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        const char *const names[] = {"Gurpreet Singh", "Harjit Kaur", "Baljit Singh", "Sunita Devi", "Asha Rani"};
        store->transaction([&] {
            for (int i = 0; i < 160; ++i)
                add(i, names[i * 7 % 5]);
        });
    }

    void add(int i, const std::string &name)
    {
        Json record = {{"patientType", i % 4 ? "NEW" : "OLD"},
                       {"patientLevel", i % 3 ? "TOKEN" : "PREREG"},
                       {"patientName", name},
                       {"favourOf", "S/O"},
                       {"favourName", i % 11 ? "Mohan Lal" : "Zorawar Gill"},
                       {"contactNo", std::to_string(9876500000LL + i)},
                       {"additionalContactNo", ""},
                       {"patientDob", "1990-04-12"},
                       {"district", i % 2 ? "Ludhiana" : "Moga"},
                       {"distanceCategory", defaultCategory},
                       {"status", i % 13 ? 1 : 0}};
        // Tokens tie where the unique indexes allow it: 0 among new patients, an old patient's with a
        // new one's.
        if (i % 5) {
            const int token = i % 5 == 1 ? 0 : i % 4 ? i : i - 1;
            record["tokenNo"] = token;
            record["tokenNoDisplay"] = std::to_string(token);
        }
        if (i % 3)
            record["checkInAt"] = "2024-03-05T09:" + std::to_string(10 + i % 6) + ":00.000Z";
        ids.push_back(store->insertRaw("Patient", record));
    }

    static Json document(const Json &sort, const Json &where, int page)
    {
        Json document = {{"useModel", "Patient"}, {"useWhere", where}, {"useLimit", pageSize}, {"usePage", page}};
        if (!sort.is_null())
            document["useSort"] = sort;
        return document;
    }

    // The reply of `page` as cut from every match read at once, without paging.
    std::string expected(const Json &sort, const Json &where, int page)
    {
        const auto all = store->findAllRaw("Patient", where, sort.is_null() ? Json{{"$natural", -1}} : sort);
        Json docs = Json::array();
        for (std::size_t i = (page - 1) * pageSize; i < all.size() && i < std::size_t(page) * pageSize; ++i)
            docs.push_back(store->toReply("Patient", all[i]));
        Json reply = {{"docs", docs}, {"hasNextPage", all.size() > std::size_t(page) * pageSize}};
        if (reply["hasNextPage"])
            reply["nextPage"] = page + 1;
        return curavel::store::replyDump(reply);
    }

    static constexpr int pageSize = 7;
    std::vector<std::string> ids;
};

const Json active = {{"status", 1}};
const Json newActive = {{"$and", {{{"patientType", "NEW"}}, {{"status", 1}}}}};

Json search(const std::string &text)
{
    Json fields = Json::array();
    for (const char *field : {"patientName", "favourName", "contactNo", "district"})
        fields.push_back({{field, {{"$regex", text}, {"$options", "i"}}}});
    return {{"$and", {{{"$or", fields}}, {{"status", 1}}}}};
}

// Every page of every shape, asked in the orders desks ask them (onwards, again, jumping deep and
// back, past the end) and again after writes that move rows across pages, is the slice of the whole
// ordered result: the same docs in the same order, the same hasNextPage and nextPage, byte for byte.
TEST_F(PageSeek, DeepPagesAreSlicesOfTheWholeResult)
{
    const struct
    {
        const char *name;
        Json sort;
        Json where;
    } shapes[] = {
        {"name, new patients", "patientName", newActive},
        {"token with ties and gaps", "tokenNo", active},
        {"latest check-in first", {{"checkInAt", -1}}, active},
        {"name down, token up", {{"patientName", -1}, {"tokenNo", 1}}, active},
        {"token up, check-in down", {{"tokenNo", 1}, {"checkInAt", -1}}, newActive},
        {"insertion order", {{"$natural", 1}}, active},
        {"newest first", nullptr, active},
        {"common search", "patientName", search("singh")},
        {"rare search", "tokenNo", search("zorawar")},
    };
    const auto walk = [&](const std::vector<int> &pages) {
        for (const auto &shape : shapes)
            for (const int page : pages) {
                SCOPED_TRACE(std::string(shape.name) + ", page " + std::to_string(page));
                const Json asked = document(shape.sort, shape.where, page);
                const std::string want = expected(shape.sort, shape.where, page);
                EXPECT_EQ(store->getAllText(asked), want);
                EXPECT_EQ(curavel::store::replyDump(store->getAll(asked)), want);
            }
    };
    std::vector<int> onwards;
    for (int page = 1; page <= 25; ++page)
        onwards.push_back(page);
    walk(onwards);
    walk({9, 9, 3, 18, 4, 17, 17, 40, 40, 30, 1, 12});

    store->updateRaw("Patient", ids[40],
                     {{"patientName", "Aaron Singh"}, {"tokenNo", 0}, {"checkInAt", "2024-03-05T08:00:00.000Z"}});
    store->updateOne("Patient", ids[90], {{"status", 0}}, true);
    add(200, "Baljit Singh");
    walk({9, 10, 3, 18, 17, 12, 13});
}

} // namespace
