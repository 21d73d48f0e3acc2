#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace curavel::backup {

struct BackupSummary
{
    int camps = 0;
    int files = 0;           // every file in the archive but its manifest
    std::uint64_t bytes = 0; // their size before compression
    // After a restore, the state of each camp's audit trail.
    struct AuditTrail
    {
        std::string camp;
        std::int64_t entries = 0;
        std::optional<std::string> problem;
    };
    std::vector<AuditTrail> auditTrails;
};

// Writes one archive holding a consistent copy of every camp of `dataFolder` (each database through
// SQLite's online backup, so desks go on working) with its pictures, the camp registry and a manifest
// of every file's size and SHA-256. The archive appears under `archive` only once complete. The
// token signing key is left out on purpose: whoever holds it can sign logins, and a restored server
// makes a new one (desks sign in again).
BackupSummary backupData(const std::filesystem::path &dataFolder, const std::filesystem::path &archive);

// Restores `archive` into `dataFolder`, which must be empty or missing: every file is checked against
// the manifest and every camp database against SQLite's integrity check before anything appears in
// `dataFolder`. Throws with the reason when the archive is damaged, incomplete or not a backup.
// Each restored camp is then opened as the server opens it and its audit trail checked; a broken
// trail is reported in the summary, not refused, as the camp's records are still whole.
BackupSummary restoreData(const std::filesystem::path &archive, const std::filesystem::path &dataFolder);

} // namespace curavel::backup
