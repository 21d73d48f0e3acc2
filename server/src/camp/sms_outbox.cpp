/*
 * Hands a text message over as one JSON file in the outbox folder.
 */
#include "camp/sms_outbox.h"

#include "crypto/private_file.h"
#include "crypto/random_text.h"

#include <nlohmann/json.hpp>

namespace curavel::camp {

void queueSms(const std::filesystem::path &dataFolder, const std::string &to, const std::string &text)
{
    const std::filesystem::path outbox = dataFolder / "outbox";
    std::filesystem::create_directories(outbox);
    // Set on every call, so a folder that already existed with wider rights is narrowed too.
    std::filesystem::permissions(outbox, std::filesystem::perms::owner_all, std::filesystem::perm_options::replace);
    // The random name keeps messages from overwriting one another.
    crypto::writePrivateFile(outbox / (crypto::randomHex(16) + ".json"),
                             nlohmann::ordered_json{{"to", to}, {"text", text}}.dump());
}

} // namespace curavel::camp
