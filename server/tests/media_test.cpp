// Picture uploads and reads: folders, kinds, sizes, and who may read what.
#include "camp/new_camp.h"
#include "media/picture_reencode.h"
#include "support/server_process.h"
#include "support/test_camp_server.h"

#include <gdk-pixbuf/gdk-pixbuf.h>
#include <gtest/gtest.h>

#include <fstream>
#include <regex>

using namespace curavel;
using namespace curavel::testing;

namespace {

// A real picture of one colour, `type` "jpeg" or "png".
std::string picture(int width, int height, const char *type)
{
    // Three channels of 8 bits without alpha, which both JPEG and PNG can hold.
    GdkPixbuf *pixels = gdk_pixbuf_new(GDK_COLORSPACE_RGB, FALSE, 8, width, height);
    // A new pixbuf's memory is not cleared, so it is filled before use. The last byte of the
    // colour is alpha, which this pixbuf does not have.
    gdk_pixbuf_fill(pixels, 0x3366ccff);
    gchar *buffer = nullptr;
    gsize size = 0;
    // The first nullptr discards error details and the second ends the list of save options.
    gdk_pixbuf_save_to_buffer(pixels, &buffer, &size, type, nullptr, nullptr);
    // Built with the size, because picture bytes contain zeros. The string holds its own copy, so
    // the library's buffer and the pixbuf can be released right after.
    std::string bytes(buffer, size);
    g_free(buffer);
    g_object_unref(pixels);
    return bytes;
}

class MediaTest : public ::testing::Test
{
protected:
    TestCampServer server;
    // Declared after `server` because members are initialised in that order and the login needs a
    // running server.
    std::string token = server.loginAdmin();

    Answer upload(const std::string &folder, const std::string &bytes, const std::string &bearer)
    {
        return server.upload(folder, bytes, bearer);
    }
    Answer read(const std::string &path, const std::string &bearer)
    {
        // The function is named in full because the parameter `bearer` hides it here.
        return server.client().get(path, curavel::testing::bearer(bearer));
    }
    std::string mediaPath(const std::string &folder, const std::string &file)
    {
        // The camp is part of the path, so a test can ask for one camp's picture with another
        // camp's token.
        return "/curavel/_media/" + server.demoCampName() + "/" + folder + "/" + file;
    }
};

TEST_F(MediaTest, AnUploadedPictureIsReadBackWithTheTokenOnly)
{
    const Answer stored = upload("profilePicture", tinyPng(), token);
    ASSERT_EQ(stored.status, 200) << stored.raw;
    const std::string name = stored.body["data"];
    // The server chooses the name: 32 hex digits and an extension for the kind of picture.
    EXPECT_TRUE(std::regex_match(name, std::regex("[0-9a-f]{32}\\.png"))) << name;

    const Answer picture = read(mediaPath("profilePicture", name), token);
    ASSERT_EQ(picture.status, 200);
    // What comes back is the re-encoded picture, not the uploaded bytes. Comparing the two needs
    // the encoder to give the same bytes for the same input each time.
    EXPECT_EQ(picture.raw, media::reencodePicture(tinyPng(), *media::sniffImage(tinyPng()))->bytes);
    EXPECT_EQ(picture.contentType, "image/png");
    // Tells browsers to keep to the declared type instead of guessing one from the bytes.
    EXPECT_EQ(picture.header("X-Content-Type-Options"), "nosniff");

    EXPECT_EQ(read(mediaPath("profilePicture", name), "").status, 401);
    // The token is good but the folder is not the one the picture was stored in, so the name alone
    // does not find it.
    EXPECT_EQ(read(mediaPath("documents", name), token).status, 404);

    // A member of another camp cannot read it, even knowing the name.
    camp::NewCamp other;
    other.contact = "9123456780";
    other.businessName = "Second Camp";
    other.adminUserName = "admin";
    other.adminPassword = "second-camp-password";
    camp::createCamp(server.registry(), other);
    const std::string otherToken = server.login("admin", "second-camp-password", "9123456780");
    // The answer is 404 and not 403, the same as for a missing file, so it does not confirm that
    // the picture exists.
    EXPECT_EQ(read(mediaPath("profilePicture", name), otherToken).status, 404);
}

TEST_F(MediaTest, OnlyPicturesOfKnownKindsInKnownFoldersAreStored)
{
    const Answer document = upload("documents", picture(40, 30, "jpeg"), token);
    ASSERT_EQ(document.status, 200) << document.raw;
    EXPECT_TRUE(document.body["data"].get<std::string>().ends_with(".jpg"));

    struct Case
    {
        const char *what, *folder;
        std::string bytes;
        int status;
    };
    // Contents that are no usable picture get 406, unknown folders 404 and oversized bodies 413.
    // The 5000 by 1 picture is small in bytes and refused for its dimensions, while the last row
    // starts with a real picture, so only its length can be at fault. The executable's literal is
    // split because "\x7fE" would read the E as another hex digit.
    const Case cases[] = {
        {"a script", "profilePicture", "<svg onload=alert(1)></svg>", 406},
        {"an executable", "documents",
         "\x7f"
         "ELF\x02\x01\x01",
         406},
        {"nothing", "profilePicture", "", 406},
        {"a JPEG's first bytes alone", "profilePicture", std::string("\xFF\xD8\xFF\xE0", 4) + std::string(100, '\0'),
         406},
        {"a page behind a GIF's first bytes", "documents", "GIF89a<html><script>alert(1)</script></html>", 406},
        {"a picture too large to decode", "profilePicture", picture(5000, 1, "png"), 406},
        {"an unknown folder", "scripts", tinyPng(), 404},
        {"a climbing folder", "..", tinyPng(), 404},
        {"too large", "profilePicture", tinyPng() + std::string(3'000'001, '\0'), 413},
    };
    for (const Case &c : cases) {
        const Answer answer = upload(c.folder, c.bytes, token);
        EXPECT_EQ(answer.status, c.status) << c.what << ": " << answer.raw;
        EXPECT_TRUE(answer.body["message"].is_string()) << c.what;
    }
    // A picture and folder that are accepted with a token, so only the missing token can explain
    // the refusal.
    EXPECT_EQ(upload("profilePicture", tinyPng(), "").status, 401);
}

// What is stored is the picture alone, written again from its pixels: bytes that rode along after it
// are not kept, so they are never served from the camp's address.
TEST_F(MediaTest, OnlyThePicturesPixelsAreStored)
{
    const std::string rider = "<html><script>alert(1)</script></html>";
    // The bytes follow a complete picture, so the upload still decodes and is accepted; it is the
    // stored copy that must lack them.
    const Answer stored = upload("profilePicture", picture(20, 20, "png") + rider, token);
    ASSERT_EQ(stored.status, 200) << stored.raw;
    const Answer back = read(mediaPath("profilePicture", stored.body["data"]), token);
    ASSERT_EQ(back.status, 200);
    EXPECT_EQ(back.raw.find("<html>"), std::string::npos);
    // The stored file must still decode, so the rider is missing because the picture was written
    // anew and not because the file was damaged.
    EXPECT_TRUE(media::reencodePicture(back.raw, *media::sniffImage(back.raw)).has_value());
}

TEST(MediaQuotaTest, AFullCampIsRefusedAndOtherCampsGoOn)
{
    http::ServerOptions options;
    const std::string first = picture(64, 64, "jpeg");
    // Room for about three uploads. Stored pictures are re-encoded and may differ in size from
    // what was sent, so the checks below accept one to three instead of an exact count.
    options.mediaQuotaBytes = first.size() * 3;
    TestCampServer server(options);
    const std::string token = server.loginAdmin();
    int stored = 0;
    Answer answer;
    // Only a refusal ends this loop, so it depends on the quota being enforced.
    while ((answer = server.upload("documents", first, token)).status == 200)
        ++stored;
    EXPECT_GE(stored, 1);
    EXPECT_LE(stored, 3);
    EXPECT_EQ(answer.status, 406);
    EXPECT_EQ(answer.body["message"], "NotAcceptableError: The Camp's Space For Pictures Is Full");

    camp::NewCamp other;
    other.contact = "9123456780";
    other.businessName = "Second Camp";
    other.adminUserName = "admin";
    other.adminPassword = "second-camp-password";
    camp::createCamp(server.registry(), other);
    // The very picture the full camp could not store is accepted here, so the space is counted per
    // camp.
    EXPECT_EQ(server.upload("documents", first, server.login("admin", "second-camp-password", "9123456780")).status,
              200);
}

TEST_F(MediaTest, PathsThatLeaveTheMediaFolderFindNothing)
{
    const std::string camp = server.demoCampName();
    // The climbs are written plainly, with encoded slashes and with encoded dots as well. The last
    // path is well formed and names a picture that was never stored. All are sent with a valid
    // token, so none is refused for lack of a login.
    for (const std::string &path : {"/curavel/_media/" + camp + "/profilePicture/../../token-key",
                                    "/curavel/_media/" + camp + "/profilePicture/..%2F..%2F..%2Ftoken-key",
                                    "/curavel/_media/" + camp + "/..%2F..%2Fregistry.json/x.png",
                                    "/curavel/_media/..%2F" + camp + "/profilePicture/x.png",
                                    "/curavel/_media/" + camp + "/profilePicture/%2e%2e%2f%2e%2e%2fdemo-password",
                                    "/curavel/_media/" + camp + "/profilePicture/" + std::string(32, 'a') + ".png"}) {
        const Answer answer = read(path, token);
        EXPECT_TRUE(answer.status == 404 || answer.status == 400) << path << " → " << answer.status;
        // The status alone would not show a leak in an error page, so the body is searched for the
        // demo password too.
        EXPECT_EQ(answer.raw.find(server.demo().loginPassword), std::string::npos) << path;
    }
}

// The peak resident memory of process `pid` (VmHWM), in bytes.
long long peakMemory(pid_t pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    // rfind with position 0 matches only at the start of the line. The kernel gives the value in
    // kB and stoll skips the blanks before it and stops at the unit: "VmHWM:   2048 kB" gives 2048
    // * 1024 = 2097152.
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmHWM:", 0) == 0)
            return std::stoll(line.substr(6)) * 1024;
    return -1;
}

TEST(MediaStreaming, ReadingALargeFileDoesNotHoldItInTheServersMemory)
{
    // Declared before the server process, so it is destroyed after it and the data folder outlasts
    // the server.
    TemporaryFolder folder;
    const Json demo =
        Json::parse(runCommand(std::string(CURAVEL_SERVER_BINARY) + " demo --data " + folder.path().string()));
    std::string camp;
    std::filesystem::path documents;
    {
        // The registry lives only in this block, so the test has let go of it before the server
        // process opens the same folder.
        const tenancy::CampRegistry registry(folder.path());
        camp = *registry.findByContact("91", demo["regContact"]);
        documents = registry.mediaFolder(camp) / "documents";
    }
    std::filesystem::create_directories(documents);
    constexpr std::size_t size = 64 << 20;
    // Has the form of a name the server gives, 32 hex digits and .png, so the read takes the
    // ordinary path.
    const std::string name = std::string(32, 'b') + ".png";
    {
        // Written straight to disk because an upload of this size would be refused with 413. The
        // block closes the stream, so everything is on file before the server reads it.
        std::ofstream out(documents / name, std::ios::binary);
        out << tinyPng();
        const std::string block(1 << 20, '\x5a');
        // Fills up to exactly 64 MiB. After a picture of 70 bytes, say, 63 full blocks fit and min
        // cuts the last one to 1 MiB less 70 bytes.
        for (std::size_t written = tinyPng().size(); written < size; written += block.size())
            out.write(block.data(), static_cast<std::streamsize>(std::min(block.size(), size - written)));
    }
    // A process of its own, so the memory measured is the server's and not that of the test, whose
    // client holds the whole reply.
    ServerProcess server(CURAVEL_SERVER_BINARY, folder.path());
    ASSERT_NE(server.port(), 0) << server.log();
    const Json login = {{"loginType", "Admin"},
                        {"countryCode", "91"},
                        {"regContact", demo["regContact"]},
                        {"loginUserName", demo["loginUserName"]},
                        {"loginPassword", demo["loginPassword"]}};
    const Answer signedIn = server.client().post("/curavel/_api/entry/signIn", login.dump());
    ASSERT_EQ(signedIn.status, 200) << signedIn.raw;
    const Headers signedInBearer = bearer(signedIn.body["data"].get<std::string>());
    const std::string path = "/curavel/_media/" + camp + "/documents/" + name;

    // Taken after the sign-in, so what that needed is already part of the peak. VmHWM never falls,
    // so the difference is only what the read added on top.
    const long long before = peakMemory(server.pid());
    const Answer reply = server.client().get(path, signedInBearer);
    const long long after = peakMemory(server.pid());
    EXPECT_EQ(reply.status, 200);
    EXPECT_EQ(reply.contentType, "image/png");
    EXPECT_EQ(reply.header("Content-Length"), std::to_string(size));
    EXPECT_EQ(reply.raw.size(), size);
    const double grown = static_cast<double>(after - before) / size;
    std::printf("server peak memory: %lld KiB before, %lld KiB after a %zu KiB read (growth %.3f of the file)\n",
                before / 1024, after / 1024, size / 1024, grown);
    // A quarter of the file is 16 MiB. Holding the whole file in memory would bring the growth to
    // about 1, well past this bound, while sending it in pieces stays below.
    EXPECT_LT(grown, 0.25);
}

} // namespace
