#include "http/media_endpoints.h"

#include "camp/access_table.h"
#include "media/media_files.h"

namespace curavel::http {

void addMediaUploadEndpoints(EndpointTable &table, tenancy::CampRegistry &registry, std::size_t maxUploadBytes,
                             std::uint64_t mediaQuotaBytes)
{
    auto quota = std::make_shared<media::MediaQuota>(mediaQuotaBytes);
    for (const std::string folder : {"profilePicture", "documents"}) {
        const std::string name = "common/media/" + folder;
        table[name] = {
            "POST", Body::Upload,
            CallerHandler([&registry, maxUploadBytes, quota, folder, name](const tenancy::Caller &caller,
                                                                           const ApiRequest &call) {
                camp::requireAccess(caller, {.subject = name, .action = camp::Action::Run});
                if (!call.upload)
                    notAcceptable("No Picture In The Upload");
                const UploadPart &file = *call.upload;
                if (file.content.size() > maxUploadBytes)
                    throw Refusal(
                        413, "NotAcceptableError: Picture Larger Than " + std::to_string(maxUploadBytes) + " Bytes");
                media::MediaFiles files(registry.mediaFolder(caller.newDbName));
                const std::string saved = files.save(folder, file.content, *quota);
                caller.store.recordEvent("upload", "media/" + folder, saved, {{"bytes", file.content.size()}});
                return Reply{saved, "Picture Uploaded Successfully"};
            })};
    }
}

} // namespace curavel::http
