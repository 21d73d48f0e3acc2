// Time and size of an online backup and of its restore for a camp of 100,000 patients, beside a
// plain copy of the camp's database file measured in the same run.
//
//   cmake --build build --target benchmarks && build/server/bench/server_backup_bench [patients]
#include "bench_server.h"

#include "backup/camp_backup.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

using namespace curavel;
namespace fs = std::filesystem;

namespace {

// Wall time of one call. The steady clock never jumps when the system time is adjusted, and an
// exception from the work passes through to the caller.
template <typename Work>
double secondsOf(Work &&work)
{
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

} // namespace

int main(int argc, char **argv)
{
    const int patients = argc > 1 ? std::atoi(argv[1]) : 100000;
    bench::BenchServer server(2, [&](store::CampStore &store) { bench::loadPatients(store, patients); });
    // The work folder lies beside the data folder, not in it, so the archive is not written into
    // the tree being backed up. The server's destructor does not remove it; main does so at the
    // end.
    const fs::path work = server.folder().string() + "-backup";
    fs::create_directories(work);
    fs::path database;
    // The search goes by file name, so the camp's own subfolder need not be known here. If several
    // files matched, the last one visited would be used.
    for (const auto &entry : fs::recursive_directory_iterator(server.folder()))
        if (entry.path().filename() == "camp.sqlite")
            database = entry.path();

    const double copy = secondsOf([&] { fs::copy_file(database, work / "plain-copy.sqlite"); });
    const fs::path archive = work / "camp.tar.gz";
    // The server is still running, so the backup works on a database that is open. The restore
    // after it needs the archive this step leaves.
    const double backup = secondsOf([&] { backup::backupData(server.folder(), archive); });
    const double restore = secondsOf([&] { backup::restoreData(archive, work / "restored"); });

    // Sizes are in units of 1,048,576 bytes.
    const double megabytes = static_cast<double>(fs::file_size(database)) / (1 << 20);
    std::printf("%d patients, database %.1f MB, archive %.1f MB (%.0f %%)\n", patients, megabytes,
                static_cast<double>(fs::file_size(archive)) / (1 << 20),
                100.0 * static_cast<double>(fs::file_size(archive)) / static_cast<double>(fs::file_size(database)));
    std::printf("| step | seconds | ratio to a plain file copy |\n|---|---|---|\n");
    std::printf("| plain copy of the database file (reference) | %.2f | 1 |\n", copy);
    // With a copy of 0.50 s and a backup of 2.00 s the ratio column shows 4.0.
    std::printf("| backup (online snapshot, gzip, manifest) | %.2f | %.1f |\n", backup, backup / copy);
    std::printf("| restore (checksums, integrity check) | %.2f | %.1f |\n", restore, restore / copy);
    fs::remove_all(work);
    return 0;
}
