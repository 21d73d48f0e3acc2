/*
 * Parses a form holding a single part, moving one offset forward through the body. The boundary
 * from the content type gives the delimiter; the opening delimiter, the header lines, the content
 * and the closing delimiter must then follow in that order. The helpers work on views of the
 * input, and only the resulting UploadPart holds copies.
 */
#include "http/multipart_upload.h"

#include "errors/refusal.h"

#include <algorithm>
#include <cctype>
#include <optional>

namespace curavel::http {

namespace {

constexpr std::string_view kCrlf = "\r\n";
constexpr std::size_t kMaxPartHeaders = 8;

std::string_view trimmed(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

// Ignores case, as header names, parameter names and media types may be written either way. The
// casts matter: tolower() is undefined for the negative values a plain char can hold.
bool sameText(std::string_view a, std::string_view b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
}

[[noreturn]] void malformed() { notAcceptable("The Upload Is Not A Valid Multipart Form"); }

// The value of parameter `name` in "type; a=1; b="two"" (quotes removed), if present.
std::optional<std::string> parameter(std::string_view header, std::string_view name)
{
    std::size_t start = header.find(';');
    while (start != std::string_view::npos) {
        const std::size_t end = header.find(';', start + 1);
        const std::string_view item =
            trimmed(header.substr(start + 1, end == std::string_view::npos ? end : end - start - 1));
        const std::size_t equals = item.find('=');
        if (equals != std::string_view::npos && sameText(trimmed(item.substr(0, equals)), name)) {
            std::string_view value = trimmed(item.substr(equals + 1));
            // The length test keeps a lone quote from counting as both the opening and the closing
            // one.
            if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
                value = value.substr(1, value.size() - 2);
            return std::string(value);
        }
        start = end;
    }
    return std::nullopt;
}

// For "multipart/form-data; boundary=X1" this returns "X1", and the delimiter in the body is then
// "--X1". A boundary may have at most 70 characters by the multipart standard.
std::string boundaryOf(std::string_view contentType)
{
    const std::string_view type = trimmed(contentType.substr(0, contentType.find(';')));
    const auto boundary = parameter(contentType, "boundary");
    if (!sameText(type, "multipart/form-data") || !boundary || boundary->empty() || boundary->size() > 70)
        notAcceptable("Upload The Picture As A Multipart Form");
    return *boundary;
}

} // namespace

UploadPart readMultipartUpload(std::string_view contentType, std::string_view body)
{
    const std::string delimiter = "--" + boundaryOf(contentType);
    // substr() cuts at the end of the body, so a body shorter than the delimiter compares unequal
    // instead of being read past its end.
    if (body.substr(0, delimiter.size() + kCrlf.size()) != delimiter + std::string(kCrlf))
        malformed();
    std::size_t at = delimiter.size() + kCrlf.size();

    UploadPart part;
    bool disposition = false;
    // Eight header lines use counts 0 to 7 and the blank line count 8. A ninth header takes that
    // last place, and the next round is refused.
    for (std::size_t headers = 0;; ++headers) {
        const std::size_t end = body.find(kCrlf, at);
        if (end == std::string_view::npos || headers > kMaxPartHeaders)
            malformed();
        const std::string_view line = body.substr(at, end - at);
        at = end + kCrlf.size();
        // The blank line ends the headers; `at` already points to the first byte of the content.
        if (line.empty())
            break;
        const std::size_t colon = line.find(':');
        if (colon == std::string_view::npos)
            malformed();
        const std::string_view name = trimmed(line.substr(0, colon));
        const std::string_view value = trimmed(line.substr(colon + 1));
        if (sameText(name, "Content-Disposition")) {
            const auto fieldName = parameter(value, "name");
            if (!sameText(trimmed(value.substr(0, value.find(';'))), "form-data") || !fieldName)
                malformed();
            part.name = *fieldName;
            part.fileName = parameter(value, "filename").value_or("");
            disposition = true;
        } else if (sameText(name, "Content-Type")) {
            part.contentType = value;
        }
    }
    if (!disposition)
        malformed();

    // The part ends at the first delimiter; only the closing one may follow it.
    const std::string next = std::string(kCrlf) + delimiter;
    // The line break before a delimiter belongs to the delimiter: "abc\r\n--X1--" holds the
    // content "abc".
    const std::size_t end = body.find(next, at);
    if (end == std::string_view::npos)
        malformed();
    const std::string_view rest = body.substr(end + next.size());
    // "--" after the delimiter closes the form. Other text there, such as a line break before a
    // second part, gets the message about one picture.
    if (rest.substr(0, 2) != "--")
        notAcceptable("Upload One Picture At A Time");
    if (rest != "--" && rest != "--\r\n")
        malformed();
    part.content = body.substr(at, end - at);
    return part;
}

} // namespace curavel::http
