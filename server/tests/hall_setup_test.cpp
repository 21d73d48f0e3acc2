// hall-setup: the camp's own certificate, the settings that serve the hall with it, and the code each
// desk compares with the one the server printed.
#include "hall/camp_certificate.h"
#include "support/server_process.h"
#include "support/test_camp_server.h"

#include <gtest/gtest.h>

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>

#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <regex>

using namespace curavel::testing;

namespace {

namespace fs = std::filesystem;

// Runs the real server binary's hall-setup command on temporary data folders and checks the files,
// the printed code and the server that results from them. The helpers work out the same facts by a
// second route: the code is computed again from the certificate's bytes, and the certificate is
// read both from its file and from a live TLS handshake. One test covers the certificate and its
// renewal, one starts a server with the written settings, and one covers the refusals. Each run
// gets a folder of its own, so no certificate carries over between tests.
struct SetupRun
{
    int exitCode = -1;
    // The code stays empty when the output holds none, as after a refusal.
    std::string output, code;
};

SetupRun hallSetup(const fs::path &data, const std::string &more = "")
{
    SetupRun run;
    // Error output is merged into the normal output, so refusal messages can be searched for in
    // the same string. The folder and flags go into the command line unquoted: several flags can
    // be passed in one string, but a path must not contain spaces.
    run.output =
        runCommand(std::string(CURAVEL_SERVER_BINARY) + " hall-setup --data " + data.string() + " " + more + " 2>&1",
                   &run.exitCode);
    std::smatch found;
    // Looks for a line of its own, indented by four spaces, with four groups of four characters,
    // such as "ABCD 1234 EFGH 5678". The capture leaves out the indent, so it compares directly
    // with the computed code.
    if (std::regex_search(run.output, found, std::regex(R"(\n    ((?:[0-9A-Z]{4} ){3}[0-9A-Z]{4})\n)")))
        run.code = found[1];
    return run;
}

unsigned mode(const fs::path &file)
{
    struct stat info
    {};
    stat(file.c_str(), &info);
    // Keeps only the permission bits; st_mode also carries the file type.
    return info.st_mode & 0777;
}

std::string contentOf(const fs::path &file)
{
    std::ifstream in(file);
    return {std::istreambuf_iterator<char>(in), {}};
}

using Certificate = std::unique_ptr<X509, decltype(&X509_free)>;

Certificate readCertificate(const fs::path &file)
{
    FILE *in = std::fopen(file.c_str(), "r");
    // Null both when the file cannot be opened and when it holds no readable certificate, so
    // callers assert on the result before using it.
    Certificate certificate(in ? PEM_read_X509(in, nullptr, nullptr, nullptr) : nullptr, X509_free);
    if (in)
        std::fclose(in);
    return certificate;
}

std::vector<unsigned char> derOf(X509 *certificate)
{
    unsigned char *der = nullptr;
    // Given a null pointer, i2d_X509 allocates the buffer itself, which is why it is released with
    // OPENSSL_free. A failure returns a negative size, and the max turns that into an empty
    // result.
    const int size = i2d_X509(certificate, &der);
    std::vector<unsigned char> bytes(der, der + std::max(size, 0));
    OPENSSL_free(der);
    return bytes;
}

// The code as a desk works it out from the certificate it was served, following the README:
// Crockford base32 of the first 80 bits of SHA-256 over the DER bytes.
std::string codeAsADeskComputesIt(const std::vector<unsigned char> &der)
{
    unsigned char digest[32];
    SHA256(der.data(), der.size(), digest);
    const std::string alphabet = "0123456789ABCDEFGHJKMNPQRSTVWXYZ";
    std::string code;
    std::uint64_t bits = 0;
    // `held` counts the bits not yet turned into characters, and `written` counts characters
    // without the spaces: 16 characters of 5 bits use up 80 bits, the first 10 bytes of the
    // digest.
    int held = 0, written = 0;
    for (int i = 0; written < 16;) {
        if (held < 5) {
            bits = bits << 8 | digest[i++];
            held += 8;
        }
        // Takes the top five of the held bits. With the bytes AB CD, 10101011 gives 10101, which
        // is 21 and so N; the left-over 011 joined to 11001101 gives 01111, which is 15 and so F.
        // Used bits stay in `bits`, but the mask hides them.
        code += alphabet[(bits >> (held - 5)) & 31];
        held -= 5;
        // Spaces follow the 4th, 8th and 12th character but not the last, as in the printed form.
        if (++written % 4 == 0 && written < 16)
            code += ' ';
    }
    return code;
}

// The certificate the server presents on `port`, as the first handshake of a desk sees it.
Certificate servedCertificate(int port)
{
    // An OpenSSL client context does not verify the peer unless told to, so the handshake succeeds
    // with a self-signed certificate and the test can look at it.
    std::unique_ptr<SSL_CTX, decltype(&SSL_CTX_free)> context(SSL_CTX_new(TLS_client_method()), SSL_CTX_free);
    std::unique_ptr<BIO, decltype(&BIO_free_all)> connection(BIO_new_ssl_connect(context.get()), BIO_free_all);
    BIO_set_conn_hostname(connection.get(), ("127.0.0.1:" + std::to_string(port)).c_str());
    if (BIO_do_handshake(connection.get()) != 1)
        return {nullptr, X509_free};
    SSL *ssl = nullptr;
    BIO_get_ssl(connection.get(), &ssl);
    // SSL_get1 hands over a reference of its own, so the certificate outlives the connection that
    // is freed on return. The SSL pointer itself is only borrowed.
    return {SSL_get1_peer_certificate(ssl), X509_free};
}

// A port no socket uses on any address (the hall's is bound on all of them).
int freePort()
{
    const int socket = ::socket(AF_INET, SOCK_STREAM, 0);
    // The zeroed address asks for port 0, which lets the system choose; getsockname then tells
    // which port it chose. The socket is closed before returning so that the server can bind the
    // port.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_ANY);
    ::bind(socket, reinterpret_cast<sockaddr *>(&address), sizeof address);
    socklen_t size = sizeof address;
    ::getsockname(socket, reinterpret_cast<sockaddr *>(&address), &size);
    ::close(socket);
    return ntohs(address.sin_port);
}

TEST(HallSetup, MakesTheCampsCertificateForThisComputerOnceAndPrintsItsCode)
{
    TemporaryFolder data;
    const SetupRun first = hallSetup(data.path());
    ASSERT_EQ(first.exitCode, 0) << first.output;
    ASSERT_FALSE(first.code.empty()) << first.output;

    const fs::path hall = data.path() / "hall";
    EXPECT_EQ(mode(hall), 0700u);
    for (const char *file : {"private-key.pem", "certificate.pem", "hall.conf"})
        EXPECT_EQ(mode(hall / file), 0600u) << file;

    const Certificate certificate = readCertificate(hall / "certificate.pem");
    ASSERT_TRUE(certificate);
    // Borrowed from the certificate, so it is not freed here.
    EVP_PKEY *key = X509_get0_pubkey(certificate.get());
    char curve[64] = {};
    size_t curveSize = 0;
    EVP_PKEY_get_utf8_string_param(key, "group", curve, sizeof curve, &curveSize);
    EXPECT_EQ(std::string(curve), "prime256v1");
    // The signature verifies with the certificate's own public key, which is what makes it
    // self-signed.
    EXPECT_EQ(X509_verify(certificate.get(), key), 1) << "self-signed";
    EXPECT_EQ(X509_check_ca(certificate.get()), 0) << "not a certificate authority";
    EXPECT_TRUE(X509_get_extended_key_usage(certificate.get()) & XKU_SSL_SERVER);
    // Compared with nine years of 365 days from now, so the certificate must stay valid for longer
    // than that.
    EXPECT_GT(ASN1_TIME_cmp_time_t(X509_get0_notAfter(certificate.get()), std::time(nullptr) + 9L * 365 * 86400), 0);

    char host[256] = {};
    gethostname(host, sizeof host - 1);
    // Cuts a full host name at its first dot: "desk.lan" gives "desk", and "desk.local" is then
    // expected as well. Without a dot the whole name is kept.
    const std::string shortHost = std::string(host).substr(0, std::string(host).find('.'));
    const std::vector<std::string> names = curavel::hall::certificateNames(contentOf(hall / "certificate.pem"));
    for (const std::string &name :
         {shortHost, shortHost + ".local", std::string("localhost"), std::string("127.0.0.1")})
        EXPECT_NE(std::find(names.begin(), names.end(), name), names.end()) << name << " missing";
    EXPECT_EQ(first.code, codeAsADeskComputesIt(derOf(certificate.get())));
    EXPECT_NE(first.output.find("█"), std::string::npos) << "the QR code";
    const std::string openssl =
        runCommand("openssl x509 -noout -fingerprint -sha256 -in " + (hall / "certificate.pem").string());
    // Takes the part after the equals sign: 32 bytes as two hex digits each with 31 colons between
    // them make 95 characters, which leaves out the line end.
    EXPECT_NE(first.output.find(openssl.substr(openssl.find('=') + 1, 95)), std::string::npos)
        << "the fingerprint as openssl shows it: " << openssl;

    // Again: the same certificate, so the desks paired with it go on trusting it.
    const auto written = fs::last_write_time(hall / "certificate.pem");
    const SetupRun again = hallSetup(data.path());
    EXPECT_EQ(again.code, first.code);
    // The unchanged write time shows that the file was left alone, not written again with the same
    // content.
    EXPECT_EQ(fs::last_write_time(hall / "certificate.pem"), written);
    const SetupRun renewed = hallSetup(data.path(), "--renew");
    EXPECT_EQ(renewed.exitCode, 0);
    EXPECT_NE(renewed.code, first.code);
}

TEST(HallSetup, ItsSettingsServeTheHallOverHttpsAndThisComputerAsBefore)
{
    TemporaryFolder data;
    const int hallPort = freePort(), localPort = freePort();
    const SetupRun setup =
        hallSetup(data.path(), "--port " + std::to_string(hallPort) + " --local-port " + std::to_string(localPort));
    ASSERT_EQ(setup.exitCode, 0) << setup.output;

    // The service reads the file as its environment.
    std::vector<std::string> names;
    std::istringstream lines(contentOf(data.path() / "hall" / "hall.conf"));
    for (std::string line; std::getline(lines, line);)
        if (!line.empty() && line[0] != '#') {
            // Splits at the first equals sign only, so a value may contain others.
            const auto equals = line.find('=');
            names.push_back(line.substr(0, equals));
            // Set in the test's own process, because the server started below inherits this
            // environment.
            setenv(names.back().c_str(), line.substr(equals + 1).c_str(), 1);
        }
    ASSERT_FALSE(names.empty());
    // The helper's own --port 0 gives way to the settings' port.
    ServerProcess serving(CURAVEL_SERVER_BINARY, data.path(), {"--port", std::to_string(hallPort)});
    // Removed as soon as the server has started with its copy, so that later tests in this process
    // do not run with these settings.
    for (const auto &name : names)
        unsetenv(name.c_str());
    // The helper reports the local port although the hall's port was passed to it, so the two
    // listeners are told apart here.
    ASSERT_EQ(serving.port(), localPort) << serving.log();
    EXPECT_NE(serving.log().find("listening on 0.0.0.0:" + std::to_string(hallPort)), std::string::npos)
        << serving.log();
    EXPECT_NE(serving.log().find("the certificate's code: " + setup.code), std::string::npos) << serving.log();

    const std::string version = "/curavel/_api/common/getSoftwareVersion";
    EXPECT_EQ(HttpClient(localPort).post(version, "{}").status, 200) << "this computer's own desk, plain HTTP";
    // The camp's certificate is given as the trusted one, since no public authority vouches for
    // it.
    HttpClient desk(hallPort, {.trustedCertificate = data.path() / "hall" / "certificate.pem"});
    EXPECT_EQ(desk.post(version, "{}").status, 200) << "a desk that trusts the camp's certificate itself";
    EXPECT_EQ(HttpClient(hallPort).post(version, "{}").status, 0) << "no plain HTTP on the hall's port";

    const Certificate served = servedCertificate(hallPort);
    ASSERT_TRUE(served);
    // Closes the circle: the code computed from the certificate sent over the wire equals the one
    // hall-setup printed.
    EXPECT_EQ(codeAsADeskComputesIt(derOf(served.get())), setup.code);
}

TEST(HallSetup, RefusesWhatTheServerCouldNotUse)
{
    const auto nothing = [](const fs::path &) {};
    const struct
    {
        const char *name;
        bool needsRoot; // only root can give a folder away
        // Brings the folder into the state to be refused before the run under test; an ASSERT
        // inside leaves only the lambda, not the test.
        std::function<void(const fs::path &)> prepare;
        std::string flags;
        const char *message;
    } cases[] = {
        {"a data folder of another user", true,
         [](const fs::path &data) { ASSERT_EQ(chown(data.c_str(), 65534, 65534), 0); }, "", "run it as"},
        {"a key of another certificate", false,
         [](const fs::path &data) {
             ASSERT_EQ(hallSetup(data).exitCode, 0);
             const fs::path key = data / "hall" / "private-key.pem";
             // The first key is set aside, --renew writes a new pair, and the first key is then
             // moved over the second. The folder ends up with the first key beside the second
             // certificate.
             fs::copy_file(key, data / "first-key.pem");
             ASSERT_EQ(hallSetup(data, "--renew").exitCode, 0);
             fs::rename(data / "first-key.pem", key);
         },
         "", "--renew makes a new certificate"},
        {"a port out of range", false, nothing, "--port 70000", "between 1 and 65535"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Without root the chown in this case would fail, so the case is passed over rather than
        // reported.
        if (c.needsRoot && geteuid() != 0)
            continue;
        TemporaryFolder data;
        c.prepare(data.path());
        const SetupRun run = hallSetup(data.path(), c.flags);
        EXPECT_NE(run.exitCode, 0);
        // The message is checked as well as the exit code, because a run that failed for some
        // other reason would also end with a code other than 0.
        EXPECT_NE(run.output.find(c.message), std::string::npos) << run.output;
    }
}

} // namespace
