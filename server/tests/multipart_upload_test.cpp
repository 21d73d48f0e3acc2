// Reading an upload's one multipart part: what is accepted and what is refused.
#include "errors/refusal.h"
#include "http/multipart_upload.h"

#include <gtest/gtest.h>

using namespace curavel;
using namespace curavel::http;

namespace {

// Names the same boundary that part() writes out by hand, so the two have to change together.
constexpr const char *kType = "multipart/form-data; boundary=XyZ";

// Writes the opening delimiter, the header lines, the blank line and the content. Header lines
// bring their own CRLF, since the one added here only ends the header block. The closing delimiter
// is left to the caller, so that a case can vary it or leave it out.
std::string part(const std::string &headers, const std::string &content)
{
    return "--XyZ\r\n" + headers + "\r\n" + content;
}

TEST(MultipartUpload, WellFormedUploadsGiveTheirPart)
{
    const std::string disposition = "Content-Disposition: form-data; name=\"mediaFile\"; filename=\"p.jpg\"\r\n";
    const struct
    {
        const char *what;
        std::string contentType;
        std::string body;
        // The exact bytes expected back. In the typical case the content ends in its own CRLF and
        // a second one precedes the closing delimiter; only that second one is dropped.
        std::string content;
    } cases[] = {
        {"typical", kType, part(disposition + "Content-Type: image/jpeg\r\n", "\x89PNG\r\n") + "\r\n--XyZ--\r\n",
         "\x89PNG\r\n"},
        {"no final line break", kType, part(disposition, "abc") + "\r\n--XyZ--", "abc"},
        {"quoted boundary, other case", "Multipart/Form-Data; charset=x; BOUNDARY=\"XyZ\"",
         part(disposition, "abc") + "\r\n--XyZ--\r\n", "abc"},
        {"empty content", kType, part(disposition, "") + "\r\n--XyZ--\r\n", ""},
        {"boundary-like bytes inside", kType, part(disposition, "--XyZ \r\n--Xy") + "\r\n--XyZ--\r\n",
         "--XyZ \r\n--Xy"},
    };
    for (const auto &c : cases) {
        const UploadPart read = readMultipartUpload(c.contentType, c.body);
        EXPECT_EQ(read.name, "mediaFile") << c.what;
        EXPECT_EQ(read.fileName, "p.jpg") << c.what;
        EXPECT_EQ(read.content, c.content) << c.what;
    }
    // The only check of the part's own content type; the lower-case header name must be matched
    // too.
    EXPECT_EQ(
        readMultipartUpload(kType, part(disposition + "content-type: image/png\r\n", "x") + "\r\n--XyZ--").contentType,
        "image/png");
}

// Three messages are told apart: a content type that cannot be used, a body that breaks the
// format, and a second part.
TEST(MultipartUpload, MalformedUploadsAreRefusedWithAReason)
{
    const std::string disposition = "Content-Disposition: form-data; name=\"mediaFile\"\r\n";
    const std::string closing = "\r\n--XyZ--\r\n";
    std::string manyHeaders;
    // Nine extra headers and the disposition make ten header lines, which is more than a part may
    // have.
    for (int i = 0; i < 9; ++i)
        manyHeaders += "X-Extra: " + std::to_string(i) + "\r\n";
    const struct
    {
        const char *what;
        std::string contentType;
        std::string body;
        // The 71-character boundary comes with an empty body yet expects the content type's
        // message, so the content type is judged before the body.
        const char *message;
    } cases[] = {
        {"not multipart", "application/json", part(disposition, "x") + closing,
         "Upload The Picture As A Multipart Form"},
        {"no boundary", "multipart/form-data", part(disposition, "x") + closing,
         "Upload The Picture As A Multipart Form"},
        {"boundary too long", "multipart/form-data; boundary=" + std::string(71, 'b'), "",
         "Upload The Picture As A Multipart Form"},
        {"preamble", kType, "hello\r\n" + part(disposition, "x") + closing, "The Upload Is Not A Valid Multipart Form"},
        {"empty body", kType, "", "The Upload Is Not A Valid Multipart Form"},
        {"no closing delimiter", kType, part(disposition, "x"), "The Upload Is Not A Valid Multipart Form"},
        {"headers never end", kType, "--XyZ\r\n" + disposition, "The Upload Is Not A Valid Multipart Form"},
        {"header without colon", kType, part("Content-Disposition form-data\r\n", "x") + closing,
         "The Upload Is Not A Valid Multipart Form"},
        {"no disposition", kType, part("Content-Type: image/png\r\n", "x") + closing,
         "The Upload Is Not A Valid Multipart Form"},
        {"disposition without name", kType, part("Content-Disposition: form-data\r\n", "x") + closing,
         "The Upload Is Not A Valid Multipart Form"},
        {"too many part headers", kType, part(disposition + manyHeaders, "x") + closing,
         "The Upload Is Not A Valid Multipart Form"},
        {"two parts", kType, part(disposition, "x") + "\r\n" + part(disposition, "y") + closing,
         "Upload One Picture At A Time"},
        {"bytes after the closing delimiter", kType, part(disposition, "x") + closing + "more",
         "The Upload Is Not A Valid Multipart Form"},
    };
    for (const auto &c : cases) {
        try {
            readMultipartUpload(c.contentType, c.body);
            // Without this line a malformed upload that is read without an exception would pass
            // the test.
            ADD_FAILURE() << c.what << ": accepted";
        } catch (const Refusal &refusal) {
            EXPECT_EQ(refusal.status, 406) << c.what;
            // Building a std::string joins the prefix to the message and compares text, not
            // pointers.
            EXPECT_EQ(refusal.what(), std::string("NotAcceptableError: ") + c.message) << c.what;
        }
    }
}

} // namespace
