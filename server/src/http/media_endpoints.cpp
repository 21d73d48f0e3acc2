#include "http/media_endpoints.h"

#include "media/media_files.h"

namespace curavel::http {

void addMediaUploadEndpoints(EndpointTable &table, camp::CampRegistry &registry, std::size_t maxUploadBytes)
{
    for (const std::string folder : {"profilePicture", "documents"}) {
        table["common/media/" + folder] = {
            "POST", Access::LoggedIn, Body::Upload, [&registry, maxUploadBytes, folder](ApiCall &call) {
                if (!call.request.has_file("mediaFile"))
                    throw store::Refusal(406, "NotAcceptableError: No Picture In The Upload");
                const httplib::MultipartFormData file = call.request.get_file_value("mediaFile");
                if (file.content.size() > maxUploadBytes)
                    throw store::Refusal(413, "NotAcceptableError: Picture Larger Than " +
                                                  std::to_string(maxUploadBytes) + " Bytes");
                media::MediaFiles files(registry.mediaFolder(call.who().newDbName));
                return Reply{files.save(folder, file.content), "Picture Uploaded Successfully"};
            }};
    }
}

} // namespace curavel::http
