// Rights enforced by the server on generic writes, whatever the client's screens allow.
#include "camp/access_controls.h"
#include "support/test_camp_server.h"

#include <gtest/gtest.h>

using namespace curavel;
using namespace curavel::testing;

namespace {

const char *const kLimited = "NotAcceptableError: Limited Access!";

class PermissionsTest : public ::testing::Test
{
protected:
    TestCampServer server;

    std::string levelId(const std::string &name)
    {
        return server.demoStore().findRaw("AccessLevel", {{"accessName", name}})->value("_id", "");
    }
    std::string staffId(const std::string &userName)
    {
        return server.demoStore().findRaw("AdminStaff", {{"staffContact", userName}})->value("_id", "");
    }

    // A member `userName` of a new "Custom" level of the same name with the given maps, logged in.
    std::string memberWith(const std::string &userName, const Json &pageControls, const Json &activityControls)
    {
        const std::string level = server.demoStore().insertRaw(
            "AccessLevel", {{"accessName", userName}, {"pageControls", pageControls},
                            {"activityControls", activityControls}, {"status", camp::Custom}});
        server.demoStore().insertRaw("AdminStaff", {{"staffName", "Tested Member"}, {"staffContact", userName},
                                                    {"staffPassword", TestCampServer::kDemoPassword},
                                                    {"profileImage", ""}, {"accessLevel", level}, {"otp", nullptr},
                                                    {"loginToken", Json::array()}, {"status", 1}});
        return server.login(userName, TestCampServer::kDemoPassword);
    }

    Answer insert(const std::string &model, const Json &useData, const std::string &token)
    {
        return server.post("common/insertOne", {{"useModel", model}, {"useMessage", model}, {"useData", useData}}, token);
    }
    Answer update(const std::string &model, const std::string &id, const Json &useData, const std::string &token,
                  bool isDelete = false)
    {
        Json body = {{"useModel", model}, {"useMessage", model}, {"useData", useData}, {"useUpdateWhere", id}};
        if (isDelete)
            body.update({{"skipMiddleWare", true}, {"isDelete", true}});
        return server.put("common/updateOne", body, token);
    }
};

TEST_F(PermissionsTest, AddEditDeleteFlagsGuardEveryGenericWrite)
{
    const std::string doctor = server.demoStore().findRaw("Doctor", {{"status", 1}})->value("_id", "");
    const std::string token = memberWith("limited", camp::pageControls({}, true),
                                         {{"add_data", false}, {"edit_data", false}, {"delete_data", false}});
    for (const Answer &answer : {insert("Doctor", {{"doctorName", "Dr. New"}}, token),
                                 update("Doctor", doctor, {{"doctorName", "Dr. Renamed"}}, token),
                                 update("Doctor", doctor, {{"status", 0}}, token, true)}) {
        EXPECT_EQ(answer.status, 406);
        EXPECT_EQ(answer.body["message"], kLimited);
    }
    EXPECT_EQ(server.demoStore().findRaw("Doctor", {{"_id", doctor}})->value("status", 0), 1);

    // Absent keys allow, as in the client.
    const std::string plain = memberWith("plain", Json::object(), Json::object());
    EXPECT_EQ(insert("Doctor", {{"doctorName", "Dr. Allowed"}}, plain).status, 200);
    EXPECT_EQ(update("Doctor", doctor, {{"doctorName", "Dr. Renamed"}}, plain).status, 200);
}

TEST_F(PermissionsTest, StaffAndLevelsNeedTheLoginControlsScreen)
{
    // The demo reception has no "loginControls".
    const std::string reception = server.login("reception", TestCampServer::kDemoPassword);
    const Json staff = {{"profileImage", ""}, {"accessLevel", levelId("Reception")}, {"staffName", "Intruder"},
                        {"staffContact", "intruder"}, {"staffPassword", "secret-pass"}};
    for (const Answer &answer : {insert("AdminStaff", staff, reception), insert("AccessLevel", {{"accessName", "X"}}, reception),
                                 update("AdminStaff", staffId("pharmacy"), {{"staffName", "Renamed"}}, reception)}) {
        EXPECT_EQ(answer.status, 406);
        EXPECT_EQ(answer.body["message"], kLimited);
    }
    const std::string admin = server.loginAdmin();
    const Answer created = insert("AdminStaff", staff, admin);
    EXPECT_EQ(created.status, 200) << created.raw;
    EXPECT_EQ(created.body["message"], "AdminStaff Added Successfully");
}

TEST_F(PermissionsTest, OnlyAdministratorsMakeOrTouchAdministrators)
{
    const std::string manager = memberWith("tested", camp::pageControls({}, true), Json::object());
    const std::string administratorLevel = levelId("Administrator");
    const Json newAdmin = {{"profileImage", ""}, {"accessLevel", administratorLevel}, {"staffName", "Self Made"},
                           {"staffContact", "selfmade"}, {"staffPassword", "secret-pass"}};
    struct Case
    {
        const char *what;
        Answer answer;
    };
    const Case cases[] = {
        {"give an account the Administrator level", insert("AdminStaff", newAdmin, manager)},
        {"move oneself to the Administrator level",
         update("AdminStaff", staffId("tested"), {{"accessLevel", administratorLevel}}, manager)},
        {"change an administrator's password", update("AdminStaff", staffId("admin"), {{"staffPassword", "taken-over"}}, manager)},
        {"rename the Administrator level", update("AccessLevel", administratorLevel, {{"accessName", "Boss"}}, manager)},
        {"delete the Administrator level", update("AccessLevel", administratorLevel, {{"status", 0}}, manager, true)},
        {"delete one's own account", update("AdminStaff", staffId("tested"), {{"status", 0}}, manager, true)},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(c.answer.status, 406) << c.what;
        EXPECT_EQ(c.answer.body["message"], kLimited) << c.what;
    }
    EXPECT_EQ(server.signIn("admin", server.demo().loginPassword).status, 200);

    // Turning a Custom level into an Administrator one through its `status` is refused as well.
    const Answer minted = update("AccessLevel", levelId("tested"), {{"status", camp::Administrator}}, manager);
    EXPECT_GE(minted.status, 400);
    EXPECT_EQ(server.demoStore().findRaw("AccessLevel", {{"_id", levelId("tested")}})->value("status", 0), camp::Custom);

    const std::string admin = server.loginAdmin();
    EXPECT_EQ(insert("AdminStaff", newAdmin, admin).status, 200);
}

} // namespace
