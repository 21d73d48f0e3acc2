// HTTPS: with a certificate and key the server speaks TLS only.
#include "support/self_signed_certificate.h"
#include "support/test_camp_server.h"

#include <gtest/gtest.h>

using namespace curavel;
using namespace curavel::testing;

// Starts real servers on temporary files and checks both sides of the TLS setup: a complete
// certificate and key pair yields HTTPS without a plain HTTP fallback, and an unusable pair makes
// the constructor throw.
TEST(Tls, WithCertificateAndKeyTheServerSpeaksHttpsOnly)
{
    TemporaryFolder keys;
    const CertificateFiles files = writeSelfSignedCertificate(keys.path());
    http::ServerOptions options;
    options.tlsCertificate = files.certificate;
    options.tlsPrivateKey = files.privateKey;
    TestCampServer server(options);

    // Self-signed, so no outside authority vouches for it: the client must be handed the same
    // certificate to trust.
    HttpClient secure(server.port(), {.trustedCertificate = files.certificate});
    const Answer version = secure.post("/curavel/_api/common/getSoftwareVersion", "{}");
    EXPECT_EQ(version.status, 200);
    EXPECT_EQ(version.body["data"]["softVersion"], CURAVEL_VERSION);

    // Status 0 here means that no HTTP response arrived.
    EXPECT_EQ(server.post("common/getSoftwareVersion", Json::object()).status, 0) << "plain HTTP must get no answer";
}

TEST(Tls, HalfATlsConfigurationIsRefusedAtStart)
{
    TemporaryFolder data;
    http::ServerOptions options;
    options.dataFolder = data.path();
    options.tlsCertificate = data.path() / "missing.pem";
    EXPECT_THROW(http::CampServer server(options), std::runtime_error);
    // Now both paths are set, but neither file exists in the fresh folder.
    options.tlsPrivateKey = data.path() / "missing-key.pem";
    EXPECT_THROW(http::CampServer server(options), std::runtime_error);
}
