// A full disk is told to the desk as it is, 507 "The Camp Server's Disk Is Full", for every write
// (records, pictures, sign-ins); reads go on, and writes work again once space is freed.
#include "support/test_camp_server.h"
#include "support/test_database.h"

#include <gtest/gtest.h>

#include <sys/mount.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>

using namespace curavel;
using namespace curavel::testing;
namespace fs = std::filesystem;

namespace {

// A small tmpfs mounted for the test's lifetime; `mounted` is false where mounting is not allowed.
class SmallDisk
{
public:
    SmallDisk()
    {
        if (::geteuid() != 0)
            return;
        m_folder = fs::temp_directory_path() / ("curavel-small-disk-" + std::to_string(::getpid()));
        fs::create_directories(m_folder);
        mounted = ::mount("tmpfs", m_folder.c_str(), "tmpfs", 0, "size=16m,mode=0700") == 0;
    }
    ~SmallDisk()
    {
        if (mounted)
            ::umount(m_folder.c_str());
        std::error_code ignored;
        fs::remove_all(m_folder, ignored);
    }
    const fs::path &folder() const { return m_folder; }
    bool mounted = false;

    // Writes a file until the disk has no room left.
    void fill()
    {
        std::ofstream filler(m_folder / "filler", std::ios::binary);
        const std::string block(64 * 1024, 'x');
        while (filler.write(block.data(), block.size()) && filler.flush()) {}
    }
    void free() { fs::remove(m_folder / "filler"); }

private:
    fs::path m_folder;
};

Json patient(const std::string &name, const std::string &category)
{
    return {{"useModel", "Patient"},
            {"useData",
             {{"profileImage", ""},
              {"patientName", name},
              {"favourOf", "S/O"},
              {"favourName", "Disk"},
              {"contactNo", "9812345678"},
              {"patientDob", "1980-01-01"},
              {"additionalContactNo", ""},
              {"district", "Ludhiana"},
              {"distanceCategory", category}}}};
}

TEST(DiskFull, WritesAreRefusedWith507ReadsGoOnAndWritesComeBack)
{
    if (!testDatabase().empty())
        GTEST_SKIP() << "the camp's records are on the PostgreSQL server's disk";
    SmallDisk disk;
    if (!disk.mounted)
        GTEST_SKIP() << "mounting a small tmpfs needs root";
    // The server's data folder on the small disk.
    ::setenv("TMPDIR", disk.folder().c_str(), 1);
    TestCampServer server;
    ::unsetenv("TMPDIR");
    const std::string token = server.loginAdmin();
    const std::string category = server.demoStore().findRaw("DistanceCategory", {{"status", 1}})->value("_id", "");
    ASSERT_EQ(server.post("common/insertOne", patient("before", category), token).status, 200);

    disk.fill();
    // The database may still have room it took before: writes go on until they need more.
    Answer refused;
    int written = 0;
    for (; written < 200; ++written) {
        refused = server.post("common/insertOne", patient("while full " + std::to_string(written), category), token);
        if (refused.status != 200)
            break;
    }
    ASSERT_EQ(refused.status, 507) << refused.raw;
    EXPECT_EQ(refused.body["message"], "NotAcceptableError: The Camp Server's Disk Is Full");
    const Answer upload = server.upload("profilePicture", tinyPng(), token);
    EXPECT_EQ(upload.status, 507) << upload.raw;
    const int wrongSignIn = server.signIn("admin", "wrong password").status;
    EXPECT_TRUE(wrongSignIn == 507 || wrongSignIn == 406) << wrongSignIn;

    const Answer read =
        server.post("common/getAll", {{"useModel", "Patient"}, {"useWhere", {{"patientName", "before"}}}}, token);
    ASSERT_EQ(read.status, 200) << read.raw;
    EXPECT_EQ(read.body["data"]["docs"].size(), 1u);

    disk.free();
    EXPECT_EQ(server.post("common/insertOne", patient("after", category), token).status, 200);
    EXPECT_EQ(server.upload("profilePicture", tinyPng(), token).status, 200);
    for (int i = 0; i < written; ++i)
        EXPECT_TRUE(server.demoStore().findRaw("Patient", {{"patientName", "while full " + std::to_string(i)}}))
            << "acknowledged patient " << i;
    EXPECT_TRUE(server.demoStore().findRaw("Patient", {{"patientName", "after"}}));
    const auto check = openCampDatabase(server.registry().databaseFile(server.demoCampName()), "");
    auto integrity = check->prepare("PRAGMA integrity_check");
    ASSERT_TRUE(integrity.step());
    EXPECT_EQ(integrity.text(0), "ok");
}

} // namespace
