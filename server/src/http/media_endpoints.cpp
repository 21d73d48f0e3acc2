/*
 * Registers one upload endpoint for each of the two picture kinds. A call passes the checks for
 * presence and size, its bytes are saved in the media folder of the caller's camp, and an event is
 * recorded in the caller's store.
 */
#include "http/media_endpoints.h"

#include "camp/endpoint_names.h"
#include "media/media_files.h"

namespace curavel::http {

void addMediaUploadEndpoints(EndpointTable &table, tenancy::CampRegistry &registry, std::size_t maxUploadBytes,
                             std::uint64_t mediaQuotaBytes)
{
    // Both handlers share this one quota object, and the pointers they capture keep it alive after
    // this function returns.
    auto quota = std::make_shared<media::MediaQuota>(mediaQuotaBytes);
    for (const std::string_view name : {camp::endpoint::profilePictureUpload, camp::endpoint::documentUpload}) {
        // The text after the last slash: common/media/x gives the folder x.
        const std::string folder(name.substr(name.rfind('/') + 1));
        addNamed(table, name, Body::Upload,
                 [&registry, maxUploadBytes, quota, folder](const tenancy::Caller &caller, const ApiRequest &call) {
                     if (!call.upload)
                         notAcceptable("No Picture In The Upload");
                     const UploadPart &file = *call.upload;
                     // An upload of exactly maxUploadBytes still passes.
                     if (file.content.size() > maxUploadBytes)
                         throw Refusal(413,
                                       "NotAcceptableError: Picture Larger Than " + std::to_string(maxUploadBytes) +
                                           " Bytes");
                     media::MediaFiles files(registry.mediaFolder(caller.newDbName));
                     const std::string saved = files.save(folder, file.content, *quota);
                     // The event names the saved file, so it can only be recorded after the save.
                     caller.store.recordEvent("upload", "media/" + folder, saved, {{"bytes", file.content.size()}});
                     return Reply{saved, "Picture Uploaded Successfully"};
                 });
    }
}

} // namespace curavel::http
