/*
 * Writes and reads gzip-compressed tar files through libarchive, streaming file contents so that a
 * large file never sits in memory whole. An entry is written as a header with its size, then its
 * bytes, which must add up to that size. A reader alternates next() and read(): next() moves to an
 * entry and gives its name, read() hands over that entry's bytes. Libarchive errors become
 * exceptions.
 */
#include "backup/backup_archive.h"

#include "backup/file_digest.h"

#include <archive.h>
#include <archive_entry.h>

#include <ctime>
#include <fstream>
#include <stdexcept>
#include <vector>

namespace curavel::backup {

namespace {

[[noreturn]] void fail(struct archive *archive, const std::string &doing)
{
    const char *reason = archive_error_string(archive);
    throw std::runtime_error(doing + ": " + (reason ? reason : "unknown archive error"));
}

// A constructor that throws gets no destructor: the archive is freed here, its reason kept.
[[noreturn]] void failOpening(struct archive *archive, int (*free)(struct archive *), const std::string &doing)
{
    const char *reason = archive_error_string(archive);
    const std::string message = doing + ": " + (reason ? reason : "unknown archive error");
    free(archive);
    throw std::runtime_error(message);
}

// `content` is called once with a function that appends a piece to the entry, so files and
// in-memory text share the same header and size checks.
void writeEntry(struct archive *archive, const std::string &name, std::int64_t size,
                const std::function<void(const std::function<void(std::string_view)> &)> &content)
{
    std::unique_ptr<archive_entry, decltype(&archive_entry_free)> entry(archive_entry_new(), archive_entry_free);
    archive_entry_set_pathname(entry.get(), name.c_str());
    archive_entry_set_filetype(entry.get(), AE_IFREG);
    archive_entry_set_perm(entry.get(), 0600);
    archive_entry_set_mtime(entry.get(), std::time(nullptr), 0);
    archive_entry_set_size(entry.get(), size);
    if (archive_write_header(archive, entry.get()) != ARCHIVE_OK)
        fail(archive, "writing the backup entry " + name);
    std::int64_t written = 0;
    content([&](std::string_view piece) {
        if (archive_write_data(archive, piece.data(), piece.size()) != static_cast<la_ssize_t>(piece.size()))
            fail(archive, "writing the backup entry " + name);
        written += static_cast<std::int64_t>(piece.size());
    });
    // The header already promised `size` bytes. A file measured at 100 bytes that yields only 80
    // would leave the entry short, so the backup fails instead.
    if (written != size)
        throw std::runtime_error(name + " changed while it was backed up");
}

} // namespace

ArchiveWriter::ArchiveWriter(const std::filesystem::path &file) : m_archive(archive_write_new())
{
    archive_write_set_format_pax_restricted(m_archive);
    archive_write_add_filter_gzip(m_archive);
    if (archive_write_open_filename(m_archive, file.c_str()) != ARCHIVE_OK)
        failOpening(m_archive, archive_write_free, "creating the backup " + file.string());
}

// A destructor cannot report a failed close, so the result is dropped here; callers that need a
// complete archive must call close() themselves.
ArchiveWriter::~ArchiveWriter()
{
    if (!m_closed)
        archive_write_close(m_archive);
    archive_write_free(m_archive);
}

std::string ArchiveWriter::addFile(const std::string &name, const std::filesystem::path &source)
{
    std::ifstream in(source, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read " + source.string() + " for the backup");
    FileDigest digest;
    // The digest is fed the same pieces that go into the archive, so it describes the stored bytes
    // even if the source changes afterwards.
    writeEntry(m_archive, name, static_cast<std::int64_t>(std::filesystem::file_size(source)), [&](const auto &write) {
        std::vector<char> buffer(1 << 16);
        // The last read is usually short: it sets the stream's fail state yet leaves bytes to
        // store, hence gcount(). A file of 150,000 bytes comes as 65,536, 65,536 and 18,928, then
        // a read of 0 ends the loop.
        while (in.read(buffer.data(), static_cast<std::streamsize>(buffer.size())) || in.gcount() > 0) {
            const std::string_view piece(buffer.data(), static_cast<std::size_t>(in.gcount()));
            digest.add(piece);
            write(piece);
        }
    });
    return digest.hex();
}

void ArchiveWriter::addText(const std::string &name, const std::string &text)
{
    writeEntry(m_archive, name, static_cast<std::int64_t>(text.size()), [&](const auto &write) { write(text); });
}

void ArchiveWriter::close()
{
    if (archive_write_close(m_archive) != ARCHIVE_OK)
        fail(m_archive, "finishing the backup");
    m_closed = true;
}

ArchiveReader::ArchiveReader(const std::filesystem::path &file) : m_archive(archive_read_new())
{
    archive_read_support_format_tar(m_archive);
    archive_read_support_filter_gzip(m_archive);
    if (archive_read_open_filename(m_archive, file.c_str(), 1 << 16) != ARCHIVE_OK)
        failOpening(m_archive, archive_read_free, "opening the backup " + file.string());
}

ArchiveReader::~ArchiveReader() { archive_read_free(m_archive); }

std::string ArchiveReader::next()
{
    archive_entry *entry = nullptr;
    const int status = archive_read_next_header(m_archive, &entry);
    if (status == ARCHIVE_EOF)
        return {};
    if (status != ARCHIVE_OK)
        fail(m_archive, "reading the backup");
    if (archive_entry_filetype(entry) != AE_IFREG)
        throw std::runtime_error("the backup holds something other than files");
    const char *name = archive_entry_pathname(entry);
    // An empty name is what next() returns at the end, so a nameless entry must throw or reading
    // would stop early.
    if (!name || !*name)
        throw std::runtime_error("the backup holds an entry without a name");
    return name;
}

void ArchiveReader::read(const std::function<void(std::string_view)> &piece)
{
    std::vector<char> buffer(1 << 16);
    for (;;) {
        const la_ssize_t got = archive_read_data(m_archive, buffer.data(), buffer.size());
        if (got < 0)
            fail(m_archive, "reading the backup");
        if (got == 0)
            return;
        // The view points into a buffer that the next round overwrites; the callback must copy
        // what it wants to keep.
        piece(std::string_view(buffer.data(), static_cast<std::size_t>(got)));
    }
}

} // namespace curavel::backup
