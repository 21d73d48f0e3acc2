// Backups of a running server and their restore: one consistent moment of every camp with its
// pictures, and nothing restored from an archive that is damaged or not a backup.
#include "backup/backup_archive.h"
#include "backup/backup_schedule.h"
#include "backup/camp_backup.h"
#include "support/server_process.h"
#include "support/test_camp_server.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <thread>

using namespace curavel;
using namespace curavel::testing;
namespace fs = std::filesystem;

namespace {

// Backs up a served camp, restores the archive elsewhere and compares the copy with the running
// original. The first test uses the operator's commands while several threads keep adding
// patients, then opens the restored store and finally serves the restored folder. The second feeds
// damaged or hand-made archives to the restore and checks that no file is left behind, and the
// third checks how many scheduled archives are kept. fileText() reads raw bytes, both to compare
// pictures and to have an archive to damage; patientForm() builds the requests of the writing
// threads.
std::string fileText(const fs::path &file)
{
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The first test finds its patients again by the favourName "Backup", which keeps the demo camp's
// own patients out of its counts.
Json patientForm(const std::string &name, const std::string &category)
{
    return {{"useModel", "Patient"},
            {"useMessage", "Patient Info"},
            {"useData",
             {{"profileImage", ""},
              {"patientName", name},
              {"favourOf", "S/O"},
              {"favourName", "Backup"},
              {"contactNo", "9812345678"},
              {"patientDob", "1980-01-01"},
              {"additionalContactNo", ""},
              {"district", "Ludhiana"},
              {"distanceCategory", category}}}};
}

TEST(Backup, ABackupTakenWhileDesksWriteRestoresToOneMomentOfTheCamp)
{
    TestCampServer server;
    const std::string token = server.loginAdmin();
    const std::string category = server.demoStore().findRaw("DistanceCategory", {{"status", 1}})->value("_id", "");
    // Uploaded before the backup, so the archive must also carry a file that lives outside the
    // database.
    const Answer picture = server.upload("profilePicture", tinyPng(), token);
    ASSERT_EQ(picture.status, 200) << picture.raw;

    constexpr int writers = 3;
    // Read and written by several threads at once, hence atomic. Only saves answered with 200 are
    // counted.
    std::atomic<bool> writing{true};
    std::atomic<int> acknowledged[writers] = {};
    std::vector<std::thread> desks;
    for (int w = 0; w < writers; ++w)
        desks.emplace_back([&, w] {
            for (int i = 0; writing; ++i) {
                if (server
                        .post("common/insertOne", patientForm(std::to_string(w) + "-" + std::to_string(i), category),
                              token)
                        .status != 200)
                    return;
                // Counted after the answer, so the counter never runs ahead of what the server has
                // stored; it may lag behind by the save in flight.
                ++acknowledged[w];
            }
        });
    // Every desk has written a few patients before the backup starts.
    while (std::any_of(std::begin(acknowledged), std::end(acknowledged), [](const auto &count) { return count < 3; }))
        std::this_thread::sleep_for(std::chrono::milliseconds(10));

    TemporaryFolder work;
    const fs::path archive = work.path() / "camp.tar.gz";
    int exitCode = -1;
    // A process of its own backs up the folder while the server in this process keeps writing to
    // it.
    runCommand(std::string(CURAVEL_SERVER_BINARY) + " backup --data " + server.dataFolder().string() + " --to " +
                   archive.string(),
               &exitCode);
    // EXPECT rather than ASSERT: returning here would destroy threads that are still joinable,
    // which ends the whole program.
    EXPECT_EQ(exitCode, 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(200)); // writes go on after the backup
    // The flag ends each loop after its current request, and the joins make the counters final
    // before they are compared.
    writing = false;
    for (auto &desk : desks)
        desk.join();

    const fs::path restored = work.path() / "restored";
    const Json summary = Json::parse(runCommand(std::string(CURAVEL_SERVER_BINARY) + " restore --from " +
                                                    archive.string() + " --data " + restored.string(),
                                                &exitCode));
    ASSERT_EQ(exitCode, 0);
    EXPECT_EQ(summary["camps"], 1);
    ASSERT_EQ(summary["auditTrails"].size(), 1u) << summary;
    EXPECT_EQ(summary["auditTrails"][0]["intact"], true) << summary;

    const std::string camp = server.demoCampName();
    {
        // Opened in a block of its own, so that this copy goes out of scope before a server starts
        // on the same folder below.
        auto copy = store::CampStore::open(restored / "camps" / camp / "camp.sqlite");
        // Each desk's patients written before the backup started are in it, and none it had not added.
        const Json backedUp =
            copy->getAll({{"useModel", "Patient"}, {"useWhere", {{"favourName", "Backup"}}}, {"useLimit", 2000}});
        // Splits the name back into desk and number: "2-15" becomes desk 2, patient 15. Taking a
        // single character for the desk works while there are at most ten writers.
        std::map<int, std::set<int>> byDesk;
        for (const Json &patient : backedUp["docs"]) {
            const std::string name = patient["patientName"];
            byDesk[std::stoi(name.substr(0, 1))].insert(std::stoi(name.substr(2)));
            // And each reads back as the running camp answers it.
            const Json where = {{"useModel", "Patient"}, {"useWhere", {{"_id", patient["_id"]}}}};
            EXPECT_EQ(copy->getOne(where), server.demoStore().getOne(where)) << name;
        }
        // The trail was copied at the same moment as the records it describes: one entry per patient.
        std::set<std::string> entered;
        for (const auto &entry : copy->auditEntries({}))
            if (entry.who.action == "common/insertOne" && entry.collection == "Patient")
                entered.insert(entry.recordId);
        std::set<std::string> stored;
        for (const Json &patient : backedUp["docs"])
            stored.insert(patient["_id"].get<std::string>());
        // Equal sets rule out both faults: a patient without an entry and an entry whose patient
        // is not in the copy.
        EXPECT_EQ(entered, stored);
        for (int w = 0; w < writers; ++w) {
            const std::set<int> &numbers = byDesk[w];
            // The backup began only after each desk had 3 acknowledged saves, so fewer than 3
            // would mean a lost write.
            EXPECT_GE(numbers.size(), 3u) << "desk " << w;
            // The counters went on after the backup and so give an upper bound: with 40
            // acknowledged saves the copy may hold up to 40 of that desk's patients.
            EXPECT_LT(numbers.size(), static_cast<std::size_t>(acknowledged[w]) + 1) << "desk " << w;
        }
    }
    // Relative to the data folder, so the same path serves under the original and the restored
    // one.
    const fs::path pictureFile = fs::path("camps") / camp / "media" / "profilePicture" / picture.body["data"];
    EXPECT_EQ(fileText(restored / pictureFile), fileText(server.dataFolder() / pictureFile));

    // The restored folder serves, and the camp's own passwords sign in.
    ServerProcess serving(CURAVEL_SERVER_BINARY, restored);
    ASSERT_NE(serving.port(), 0) << serving.log();
    HttpClient client = serving.client();
    const Json signIn = {{"deviceInfo", {{"deviceName", "restored"}}},
                         {"loginType", "Admin"},
                         {"countryCode", "91"},
                         {"regContact", server.demo().regContact},
                         {"loginUserName", server.demo().loginUserName},
                         {"loginPassword", server.demo().loginPassword}};
    EXPECT_EQ(client.post("/curavel/_api/entry/signIn", signIn.dump()).status, 200);
}

TEST(Backup, ADamagedOrForeignArchiveRestoresNothing)
{
    TestCampServer server;
    TemporaryFolder work;
    const fs::path good = work.path() / "good.tar.gz";
    backup::backupData(server.dataFolder(), good);
    const std::string bytes = fileText(good);

    // The temporary stream is closed at the end of its statement, so the file is complete when its
    // path is returned.
    const auto written = [&](const std::string &name, const std::string &content) {
        const fs::path file = work.path() / name;
        std::ofstream(file, std::ios::binary) << content;
        return file;
    };
    // Builds a well-formed archive through the real writer. The entry's text "{}" is 2 bytes long,
    // which agrees with the size in the manifest, so the size is not what gets it refused.
    const auto handMade = [&](const std::string &name, const std::string &entry, const std::string &manifest) {
        const fs::path file = work.path() / name;
        backup::ArchiveWriter writer(file);
        writer.addText(entry, "{}");
        writer.addText("MANIFEST.json", manifest);
        writer.close();
        return file;
    };
    std::string flipped = bytes;
    // Inverting all bits changes each of the 16 bytes for certain, whereas writing a fixed value
    // could happen to match what is there.
    for (std::size_t i = bytes.size() / 2; i < bytes.size() / 2 + 16; ++i)
        flipped[i] = static_cast<char>(~flipped[i]);
    // A SHA-256 sum has 64 hexadecimal digits, so "00" cannot match any content.
    const std::string wrongSum = R"({"format":1,"files":[{"name":"registry.json","size":2,"sha256":"00"}]})";

    struct Case
    {
        const char *what;
        fs::path archive;
    };
    const Case cases[] = {
        {"bytes changed in the middle", written("flipped.tar.gz", flipped)},
        {"cut short", written("short.tar.gz", bytes.substr(0, bytes.size() / 2))},
        {"not an archive", written("text.tar.gz", "hello")},
        {"a file that does not match its manifest", handMade("sum.tar.gz", "registry.json", wrongSum)},
        {"a path that climbs out", handMade("climb.tar.gz", "../registry.json", wrongSum)},
        {"no manifest", handMade("nomanifest.tar.gz", "registry.json", "not json")},
    };
    for (const Case &c : cases) {
        // A target for each case, so that leftovers of one cannot be taken for those of another.
        // stem() drops just the last ending: "short.tar.gz" gives "into-short.tar".
        const fs::path target = work.path() / ("into-" + c.archive.stem().string());
        EXPECT_ANY_THROW(backup::restoreData(c.archive, target)) << c.what;
        // The restore may have created the folder before it failed, but it must not have left
        // anything in it.
        EXPECT_TRUE(!fs::exists(target) || fs::is_empty(target)) << c.what;
        // The target lies directly under the work folder, so an entry "../registry.json" that was
        // followed would land here.
        EXPECT_FALSE(fs::exists(work.path() / "registry.json")) << c.what;
    }

    // A folder in use is never written over.
    EXPECT_ANY_THROW(backup::restoreData(good, server.dataFolder()));
    const fs::path fresh = work.path() / "fresh";
    // The undamaged archive still restores, so the refusals above come from the damage and not
    // from the archive they were made of.
    EXPECT_EQ(backup::restoreData(good, fresh).camps, 1);
}

TEST(Backup, ScheduledBackupsKeepTheNewestOnes)
{
    TestCampServer server;
    TemporaryFolder work;
    // An interval of one hour and 2 archives to keep. runOnce() makes a backup on the spot, so the
    // test need not wait for the interval.
    backup::BackupSchedule schedule(server.dataFolder(), work.path() / "backups", std::chrono::hours(1), 2);
    std::vector<fs::path> made;
    for (int i = 0; i < 3; ++i) {
        made.push_back(schedule.runOnce());
        std::this_thread::sleep_for(std::chrono::milliseconds(5)); // names differ by their time
    }
    std::set<fs::path> kept;
    for (const auto &entry : fs::directory_iterator(work.path() / "backups"))
        kept.insert(entry.path());
    // Of three archives the third run must drop the oldest, made[0]. Comparing whole sets also
    // catches any stray file left in the folder.
    EXPECT_EQ(kept, (std::set<fs::path>{made[1], made[2]}));

    EXPECT_EQ(backup::parseInterval("90s"), std::chrono::seconds(90));
    EXPECT_EQ(backup::parseInterval("1h"), std::chrono::hours(1));
    // A positive whole number directly followed by a known unit is required: a missing number or
    // unit, zero, a space, a sign and the unit "w" all throw.
    for (const char *bad : {"", "h", "0h", "5", "1 h", "-1h", "2w"})
        EXPECT_ANY_THROW(backup::parseInterval(bad)) << bad;
}

} // namespace
