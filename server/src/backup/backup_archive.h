#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

struct archive;

namespace curavel::backup {

// A gzip-compressed tar file written entry by entry.
class ArchiveWriter
{
public:
    explicit ArchiveWriter(const std::filesystem::path &file);
    ~ArchiveWriter();

    // Adds the file at `source` under `name`; returns its SHA-256 (hex).
    std::string addFile(const std::string &name, const std::filesystem::path &source);
    void addText(const std::string &name, const std::string &text);
    // Writes the end of the archive; an archive not closed is incomplete.
    void close();

private:
    struct archive *m_archive;
    bool m_closed = false;
};

// Reads the entries of an archive written by ArchiveWriter, one by one.
class ArchiveReader
{
public:
    explicit ArchiveReader(const std::filesystem::path &file);
    ~ArchiveReader();

    // The next entry's name, or "" at the end. Throws on a damaged archive.
    std::string next();
    // The current entry's bytes, piece by piece.
    void read(const std::function<void(std::string_view)> &piece);

private:
    struct archive *m_archive;
};

} // namespace curavel::backup
