#include "http/media_endpoints.h"

#include "camp/access_table.h"
#include "media/media_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <vector>

namespace curavel::http {

void addMediaUploadEndpoints(EndpointTable &table, camp::CampRegistry &registry, std::size_t maxUploadBytes,
                             std::uint64_t mediaQuotaBytes)
{
    auto quota = std::make_shared<media::MediaQuota>(mediaQuotaBytes);
    for (const std::string folder : {"profilePicture", "documents"}) {
        const std::string name = "common/media/" + folder;
        table[name] = {"POST", Body::Upload,
                       CallerHandler([&registry, maxUploadBytes, quota, folder, name](const camp::Caller &caller,
                                                                                      const ApiRequest &call) {
                           camp::requireAccess(caller, {.subject = name, .action = camp::Action::Run});
                           if (!call.http.has_file("mediaFile"))
                               notAcceptable("No Picture In The Upload");
                           const httplib::MultipartFormData file = call.http.get_file_value("mediaFile");
                           if (file.content.size() > maxUploadBytes)
                               throw Refusal(413,
                                             "NotAcceptableError: Picture Larger Than " +
                                                 std::to_string(maxUploadBytes) + " Bytes");
                           media::MediaFiles files(registry.mediaFolder(caller.newDbName));
                           return Reply{files.save(folder, file.content, *quota), "Picture Uploaded Successfully"};
                       })};
    }
}

namespace {

// An open file and the buffer its pieces pass through; closed when the reply is done with it.
struct OpenFile
{
    explicit OpenFile(const std::filesystem::path &path) : fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC))
    {
        if (fd < 0)
            throw std::runtime_error("cannot open " + path.string() + ": " + std::strerror(errno));
    }
    OpenFile(const OpenFile &) = delete;
    OpenFile &operator=(const OpenFile &) = delete;
    ~OpenFile() { ::close(fd); }

    int fd;
    std::vector<char> buffer = std::vector<char>(64 * 1024);
};

} // namespace

void sendFile(httplib::Response &response, const std::filesystem::path &file, const std::string &contentType)
{
    auto open = std::make_shared<OpenFile>(file);
    struct stat info
    {};
    if (::fstat(open->fd, &info) != 0)
        throw std::runtime_error("cannot read the size of " + file.string() + ": " + std::strerror(errno));
    response.set_content_provider(
        static_cast<std::size_t>(info.st_size), contentType,
        [open](std::size_t offset, std::size_t length, httplib::DataSink &sink) {
            const std::size_t wanted = std::min(length, open->buffer.size());
            ssize_t read = 0;
            do
                read = ::pread(open->fd, open->buffer.data(), wanted, static_cast<off_t>(offset));
            while (read < 0 && errno == EINTR);
            // A file that shrank or failed under the reply ends the connection: the length is promised.
            return read > 0 && sink.write(open->buffer.data(), static_cast<std::size_t>(read));
        });
}

} // namespace curavel::http
