#pragma once

#include <filesystem>
#include <string>

namespace curavel::camp {

// Text messages for the installation's SMS gateway: one JSON file {"to", "text"} per message in
// `<data folder>/outbox/`, readable only by the server's user. The gateway (configured by the
// operator) sends and removes them; the server never puts these texts into a reply or a log.
void queueSms(const std::filesystem::path &dataFolder, const std::string &to, const std::string &text);

} // namespace curavel::camp
