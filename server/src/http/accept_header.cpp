/*
 * Decides whether an Accept header asks for one given media type. The header is cut at commas,
 * each entry's type is compared without its parameters, and the first entry that matches settles
 * the answer by its quality. The views are narrowed in place; a copy is made only to parse a
 * number.
 */
#include "http/accept_header.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <string>

namespace curavel::http {

namespace {

std::string_view trimmed(std::string_view text)
{
    const auto space = [](char c) { return c == ' ' || c == '\t'; };
    while (!text.empty() && space(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && space(text.back()))
        text.remove_suffix(1);
    return text;
}

bool sameLetters(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               // The casts matter: std::tolower is undefined for a negative char.
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// The quality of one entry's parameters ("; q=0.5"), 1 when it gives none.
double quality(std::string_view parameters)
{
    while (!parameters.empty()) {
        const std::size_t end = parameters.find(';');
        const std::string_view parameter = trimmed(parameters.substr(0, end));
        // A bare "q=" is passed over and leaves the quality at 1. strtod needs a terminated
        // string, hence the copy, and gives 0 for text that is no number, so such an entry counts
        // as refused.
        if (parameter.size() > 2 && (parameter[0] == 'q' || parameter[0] == 'Q') && parameter[1] == '=')
            return std::strtod(std::string(parameter.substr(2)).c_str(), nullptr);
        parameters = end == std::string_view::npos ? std::string_view() : parameters.substr(end + 1);
    }
    return 1;
}

} // namespace

bool namesMediaType(std::string_view accept, std::string_view mediaType)
{
    while (!accept.empty()) {
        const std::size_t end = accept.find(',');
        const std::string_view entry = accept.substr(0, end);
        const std::size_t parameters = entry.find(';');
        if (sameLetters(trimmed(entry.substr(0, parameters)), mediaType))
            return parameters == std::string_view::npos || quality(entry.substr(parameters + 1)) > 0;
        accept = end == std::string_view::npos ? std::string_view() : accept.substr(end + 1);
    }
    return false;
}

} // namespace curavel::http
