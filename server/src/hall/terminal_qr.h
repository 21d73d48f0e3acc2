#pragma once

#include <string>

namespace curavel::hall {

// `text` as a QR code drawn with block characters, two rows of modules to a line, inside the quiet
// margin scanners need. `colours`: dark modules on an explicit white background (ANSI), for a terminal
// of any theme; without, light modules are drawn as blocks, which reads right on a dark terminal.
std::string terminalQrCode(const std::string &text, bool colours);

} // namespace curavel::hall
