/*
 * Prepares a server's data folder to serve a hall over HTTPS. setUpHall checks the ports and the
 * owner of the folder, then either keeps the certificate and key found in hall/ or makes a new
 * pair, and writes the settings that point at them. The result carries what an operator needs to
 * pair desks, taken from the certificate itself. A failed check throws std::runtime_error with
 * text meant for the operator.
 */
#include "hall/hall_setup.h"

#include "crypto/private_file.h"
#include "hall/camp_certificate.h"
#include "hall/pairing_code.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <stdexcept>

namespace curavel::hall {

namespace fs = std::filesystem;

namespace {

// Compares the folder's owner with the effective user, so root is refused too when the folder is
// another user's. An owner without a passwd entry is named by the numeric id.
void checkOwnedByUs(const fs::path &folder)
{
    struct stat info
    {};
    if (::stat(folder.c_str(), &info) != 0)
        throw std::runtime_error("cannot read " + folder.string());
    if (info.st_uid == ::geteuid())
        return;
    const passwd *owner = ::getpwuid(info.st_uid);
    const std::string name = owner ? owner->pw_name : std::to_string(info.st_uid);
    throw std::runtime_error(folder.string() + " belongs to " + name +
                             ", whose server could not read a key made by this user: run it as " + name + " (sudo -u " +
                             name + " curavel-server hall-setup --data " + folder.string() + ")");
}

std::string settingsText(const HallSetupOptions &options, const HallSetup &setup)
{
    return "# Made by \"curavel-server hall-setup\": the desks of the hall reach this server over HTTPS on\n"
           "# every address with the camp's own certificate; this computer's own desk keeps its plain\n"
           "# address on the loopback. The settings here win over /etc/curavel/server.conf; remove this\n"
           "# file and restart the service to serve this computer only again.\n"
           "CURAVEL_LISTEN=0.0.0.0\n"
           "CURAVEL_PORT=" +
        std::to_string(options.hallPort) + "\nCURAVEL_TLS_CERT=" + setup.certificate.string() +
        "\nCURAVEL_TLS_KEY=" + setup.privateKey.string() + "\nCURAVEL_LOCAL_PORT=" + std::to_string(options.localPort) +
        "\n";
}

} // namespace

HallSetup setUpHall(const HallSetupOptions &options)
{
    if (options.hallPort <= 0 || options.localPort <= 0 || options.hallPort > 65535 || options.localPort > 65535)
        throw std::runtime_error("the ports must be between 1 and 65535");
    // The paths go into hall.conf, so they are made absolute to hold from whatever directory the
    // settings are used.
    const fs::path data = fs::absolute(options.dataFolder);
    fs::create_directories(data);
    checkOwnedByUs(data);
    const fs::path folder = data / "hall";
    fs::create_directories(folder);

    HallSetup setup;
    setup.certificate = folder / "certificate.pem";
    setup.privateKey = folder / "private-key.pem";
    setup.settings = folder / "hall.conf";
    CampCertificate files;
    // A kept pair must be readable and match. A failure here ends in an error rather than a new
    // certificate, because replacing it would undo the pairing of the desks without the operator
    // having asked.
    if (!options.renew && fs::exists(setup.certificate)) {
        try {
            files = {crypto::readPrivateFile(setup.certificate), crypto::readPrivateFile(setup.privateKey)};
            checkKeyMatches(files);
        } catch (const std::exception &error) {
            throw std::runtime_error(std::string(error.what()) + " in " + folder.string() +
                                     ": --renew makes a new certificate (every desk then pairs again)");
        }
    } else {
        files = makeCampCertificate(machineNames());
        // The key first: a certificate is never there without its key.
        crypto::writePrivateFile(setup.privateKey, files.privateKeyPem);
        crypto::writePrivateFile(setup.certificate, files.certificatePem);
        setup.made = true;
    }
    // Written on each successful run, even with a kept certificate, so changed ports take effect.
    // It comes after the pair, so the settings do not name files that were never written.
    crypto::writePrivateFile(setup.settings, settingsText(options, setup));
    // Read back from the certificate, not from machineNames(): a kept one may hold names and
    // addresses the computer has since lost.
    setup.names = certificateNames(files.certificatePem);
    const std::vector<unsigned char> der = certificateDer(files.certificatePem);
    setup.code = pairingCode(der);
    setup.fingerprint = sha256Fingerprint(der);
    return setup;
}

} // namespace curavel::hall
