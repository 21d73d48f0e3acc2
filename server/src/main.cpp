// curavel-server: the camp server and its operator commands.
//
//   curavel-server serve --data DIR [--listen ADDR] [--port N] [--tls-cert F --tls-key F] [--enable-signup]
//                        [--token-key-file F] [--trusted-proxy ADDR]
//                        [--database URL [--database-pool N] [--database-unprepared]]
//   curavel-server demo --data DIR
//   curavel-server create-camp --data DIR --contact N --name NAME --admin-user U [--country-code C]
//   curavel-server backup --data DIR --to FILE
//   curavel-server restore --from FILE --data DIR
//   curavel-server audit --data DIR --camp CONTACT [--country-code C] [--since DATE] [--record ID] [--verify]
//   curavel-server migrate --from sqlite:DIR|postgres:URL --to sqlite:DIR|postgres:URL [--data DIR]
//   curavel-server hall-setup --data DIR [--port 8443] [--local-port 8080] [--renew]
//
// serve, demo, create-camp and audit take --database URL: the camps' data in that PostgreSQL
// database (one schema per camp) instead of SQLite files in the data folder.
//
// Every flag has an environment variable as an alternative (flags win): CURAVEL_DATA, CURAVEL_DATABASE,
// CURAVEL_DATABASE_POOL, CURAVEL_DATABASE_UNPREPARED=1, CURAVEL_LISTEN, CURAVEL_PORT, CURAVEL_TLS_CERT, CURAVEL_TLS_KEY, CURAVEL_LOCAL_PORT, CURAVEL_ENABLE_SIGNUP=1, CURAVEL_TOKEN_KEY_FILE, CURAVEL_TRUSTED_PROXY, CURAVEL_THREADS, CURAVEL_QUEUE,
// CURAVEL_SOFT_VERSION, CURAVEL_FORCE_UPDATE=1, CURAVEL_SPECIAL_MESSAGE, CURAVEL_SOFT_MESSAGE,
// CURAVEL_ACCESS_LOG=1, CURAVEL_MAX_UPLOAD_BYTES, CURAVEL_MEDIA_QUOTA_MB, CURAVEL_BACKUP_DIR,
// CURAVEL_BACKUP_EVERY, CURAVEL_BACKUP_KEEP, CURAVEL_DEMO_PASSWORD (demo only).

#include "backup/backup_schedule.h"
#include "backup/camp_backup.h"
#include "camp/audit_trail_reading.h"
#include "camp/demo_camp.h"
#include "camp/new_camp.h"
#include "crypto/crypto_library.h"
#include "crypto/private_file.h"
#include "crypto/random_text.h"
#include "hall/camp_certificate.h"
#include "hall/hall_announcement.h"
#include "hall/hall_setup.h"
#include "hall/machine_names.h"
#include "hall/pairing_code.h"
#include "hall/terminal_qr.h"
#include "http/camp_server.h"
#include "http/desk_address.h"
#include "migrate/camp_move.h"
#include "store/postgres_pool.h"

#include <boost/asio/ip/address.hpp>
#include <nlohmann/json.hpp>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <string>

using namespace curavel;
using Json = nlohmann::ordered_json;

namespace {

// Flags of the form "--name value" or "--switch"; `switches` lists the ones without a value.
class Arguments
{
public:
    // Reading starts at argv[2], after the program and the command. The word after a valued flag
    // is taken as its value whatever it looks like, and a flag given twice keeps the last value.
    Arguments(int argc, char **argv, const std::vector<std::string> &switches)
    {
        for (int i = 2; i < argc; ++i) {
            const std::string flag = argv[i];
            if (flag.rfind("--", 0) != 0)
                throw std::runtime_error("unexpected argument " + flag);
            const std::string name = flag.substr(2);
            // A switch is stored as "1", the same text that its environment variable uses, so the
            // commands can compare both in one way.
            if (std::find(switches.begin(), switches.end(), name) != switches.end())
                m_values[name] = "1";
            else if (i + 1 < argc)
                m_values[name] = argv[++i];
            else
                throw std::runtime_error(flag + " needs a value");
        }
    }

    // The flag's value, else the environment variable's, else `fallback`.
    std::string get(const std::string &name, const char *environment, const std::string &fallback = "") const
    {
        // A flag wins as soon as it is given, even with an empty value.
        if (const auto found = m_values.find(name); found != m_values.end())
            return found->second;
        // The null test comes first because getenv must not be called with a null name. A variable
        // that is set but empty also hides the fallback: an empty CURAVEL_PORT reaches number() as
        // empty text and is refused there.
        if (const char *value = environment ? std::getenv(environment) : nullptr)
            return value;
        return fallback;
    }

    // Empty counts as missing, whether the value came from the flag or from the environment.
    std::string required(const std::string &name, const char *environment) const
    {
        const std::string value = get(name, environment);
        if (value.empty())
            throw std::runtime_error("--" + name + (environment ? std::string(" (or ") + environment + ")" : "") +
                                     " is required");
        return value;
    }

private:
    // Keyed by the flag's name without its dashes.
    std::map<std::string, std::string> m_values;
};

// stoi stops at the first character that is no digit, so the count of characters used must reach
// the end: "80a" gives 80 with 2 of 3 used and is refused. Text without a number and numbers too
// large for an int throw inside stoi, are swallowed by the catch and end in the same error as a
// negative one.
int number(const std::string &text, const char *what)
{
    try {
        size_t used = 0;
        const int value = std::stoi(text, &used);
        if (used == text.size() && value >= 0)
            return value;
    } catch (const std::exception &) {}
    throw std::runtime_error(std::string(what) + " must be a whole number, not \"" + text + "\"");
}

// Backup archives hold the camps' SQLite files: of camps in PostgreSQL they would hold only the media.
void refuseFileBackupOver(const std::string &database)
{
    if (!database.empty())
        throw std::runtime_error("backups of the data folder cover SQLite camps only; back the PostgreSQL database "
                                 "up with its own tools (pg_dump, continuous archiving)");
}

// Reads the settings, prepares the backups and the open file limit, then binds, prints where it
// listens and serves until the server stops. Where an option's present value is passed as the
// fallback, a setting that is left out keeps the default from ServerOptions.
int serve(const Arguments &args)
{
    http::ServerOptions options;
    options.dataFolder = args.required("data", "CURAVEL_DATA");
    options.database = args.get("database", "CURAVEL_DATABASE");
    options.tokenKeyFile = args.get("token-key-file", "CURAVEL_TOKEN_KEY_FILE");
    options.listenAddress = args.get("listen", "CURAVEL_LISTEN", options.listenAddress);
    options.port = number(args.get("port", "CURAVEL_PORT", "8080"), "--port");
    options.tlsCertificate = args.get("tls-cert", "CURAVEL_TLS_CERT");
    options.tlsPrivateKey = args.get("tls-key", "CURAVEL_TLS_KEY");
    // Left unset is not the same as 0: unset opens no loopback socket, while 0 opens one on a free
    // port.
    if (const std::string local = args.get("local-port", "CURAVEL_LOCAL_PORT"); !local.empty())
        options.localPort = number(local, "--local-port");
    // Only the exact text "1" turns a switch on; "true" or "yes" in the environment leaves it off.
    options.signUpEnabled = args.get("enable-signup", "CURAVEL_ENABLE_SIGNUP") == "1";
    options.trustedProxy = args.get("trusted-proxy", "CURAVEL_TRUSTED_PROXY");
    http::checkTrustedProxy(options.trustedProxy);
    // 0 gets through number(), but WorkPool starts at least one thread.
    options.workerThreads =
        number(args.get("threads", "CURAVEL_THREADS", std::to_string(options.workerThreads)), "--threads");
    // Must follow the line that sets workerThreads, which serves as the default: --threads 8
    // without --database-pool gives 8 connections.
    options.databasePool = static_cast<std::size_t>(number(
        args.get("database-pool", "CURAVEL_DATABASE_POOL", std::to_string(options.workerThreads)), "--database-pool"));
    // The flag is worded the other way round from the option: giving it turns prepared statements
    // off.
    options.preparedStatements = args.get("database-unprepared", "CURAVEL_DATABASE_UNPREPARED") != "1";
    // 0 is allowed and means that no request waits: WorkPool then takes no more tasks at a time
    // than it has threads.
    options.queuedRequests =
        number(args.get("queue", "CURAVEL_QUEUE", std::to_string(options.queuedRequests)), "--queue");
    options.accessLog = args.get("access-log", "CURAVEL_ACCESS_LOG") == "1";
    options.maxUploadBytes =
        number(args.get("max-upload-bytes", "CURAVEL_MAX_UPLOAD_BYTES", std::to_string(options.maxUploadBytes)),
               "--max-upload-bytes");
    // Given in units of 2^20 bytes and kept in bytes: the default of 20 << 30 is shown as 20480
    // and shifted back. The value is widened to 64 bits before the shift, because 20480 << 20 does
    // not fit an int.
    options.mediaQuotaBytes = std::uint64_t(number(args.get("media-quota-mb", "CURAVEL_MEDIA_QUOTA_MB",
                                                            std::to_string(options.mediaQuotaBytes >> 20)),
                                                   "--media-quota-mb"))
        << 20;
    // The option counts milliseconds and the flag whole seconds, so the default of 30000 is
    // offered as "30" and converted back on assignment.
    options.feedHeartbeat = std::chrono::seconds(number(
        args.get("feed-heartbeat", "CURAVEL_FEED_HEARTBEAT",
                 std::to_string(std::chrono::duration_cast<std::chrono::seconds>(options.feedHeartbeat).count())),
        "--feed-heartbeat"));
    // number() accepts 0, which would leave no time between two heartbeats, so it is refused here.
    if (options.feedHeartbeat.count() == 0)
        throw std::runtime_error("--feed-heartbeat must be at least 1 second");
    options.feedStreamsPerDesk = number(
        args.get("feed-streams-per-desk", "CURAVEL_FEED_STREAMS_PER_DESK", std::to_string(options.feedStreamsPerDesk)),
        "--feed-streams-per-desk");
    options.feedStreamsPerCamp = number(
        args.get("feed-streams-per-camp", "CURAVEL_FEED_STREAMS_PER_CAMP", std::to_string(options.feedStreamsPerCamp)),
        "--feed-streams-per-camp");
    options.feedStreams =
        number(args.get("feed-streams", "CURAVEL_FEED_STREAMS", std::to_string(options.feedStreams)), "--feed-streams");
    options.version.softVersion = args.get("soft-version", "CURAVEL_SOFT_VERSION", options.version.softVersion);
    options.version.forceUpdate = args.get("force-update", "CURAVEL_FORCE_UPDATE") == "1";
    options.version.specialMessage = args.get("special-message", "CURAVEL_SPECIAL_MESSAGE");
    options.version.softMessage = args.get("soft-message", "CURAVEL_SOFT_MESSAGE");

    // Stays null without a backup folder. It is declared before the server and so is destroyed
    // after it.
    std::unique_ptr<backup::BackupSchedule> backups;
    const std::string backupFolder = args.get("backup-dir", "CURAVEL_BACKUP_DIR");
    if (!backupFolder.empty()) {
        // Comes before the schedule is made, so a server on PostgreSQL with a backup folder set
        // stops here with the reason instead of starting.
        refuseFileBackupOver(options.database);
        backups = std::make_unique<backup::BackupSchedule>(
            options.dataFolder, backupFolder,
            backup::parseInterval(args.get("backup-every", "CURAVEL_BACKUP_EVERY", "1h")),
            number(args.get("backup-keep", "CURAVEL_BACKUP_KEEP", "48"), "--backup-keep"));
    }

    // Every change stream holds a socket: the open file limit must leave room for all of them.
    rlimit files{};
    // A process may raise its soft limit up to the hard one without special rights. The result is
    // not checked: if the call fails, the server starts with the limit it had.
    if (::getrlimit(RLIMIT_NOFILE, &files) == 0 && files.rlim_cur < files.rlim_max) {
        files.rlim_cur = files.rlim_max;
        ::setrlimit(RLIMIT_NOFILE, &files);
    }
    http::CampServer server(options);
    const int port = server.bind();
    // Printed after bind(), so the port is the real one even with --port 0. endl flushes the line,
    // so a program that reads it through a pipe sees it before serve() blocks.
    std::cout << "listening on " << options.listenAddress << ":" << port << std::endl;
    if (options.localPort)
        std::cout << "listening on 127.0.0.1:" << server.localPort() << std::endl;
    const bool secure = !options.tlsCertificate.empty();
    // Worked out from the certificate file at each start, so the code follows a certificate that
    // was replaced in between.
    if (secure)
        std::cout << "the certificate's code: "
                  << hall::pairingCode(hall::certificateDer(crypto::readPrivateFile(options.tlsCertificate)))
                  << std::endl;

    std::optional<hall::HallAnnouncement> announcement;
    // Other machines cannot reach a loopback address, so nothing is announced for one. Otherwise
    // the bound port is announced, not the configured one, which may be 0.
    if (!boost::asio::ip::make_address(options.listenAddress).is_loopback())
        announcement.emplace(
            "Curavel on " + hall::hostName(), port,
            std::vector<std::string>{"txtvers=1", secure ? "scheme=https" : "scheme=http",
                                     std::string("version=") + CURAVEL_VERSION},
            [](const std::string &message) { std::cerr << "curavel-server: " << message << std::endl; });
    // Blocks until the server is stopped. On the way out the announcement is destroyed first, then
    // the server, then the backups.
    server.serve();
    return 0;
}

// Makes the camp's own certificate and the settings that serve the hall with it, then shows the code
// each desk compares when it first connects.
int hallSetup(const Arguments &args)
{
    hall::HallSetupOptions options;
    options.dataFolder = args.required("data", "CURAVEL_DATA");
    // The two ports are read from flags only, so a CURAVEL_PORT meant for serve has no effect
    // here.
    options.hallPort = number(args.get("port", nullptr, std::to_string(options.hallPort)), "--port");
    options.localPort = number(args.get("local-port", nullptr, std::to_string(options.localPort)), "--local-port");
    options.renew = args.get("renew", nullptr) == "1";
    const hall::HallSetup setup = hall::setUpHall(options);

    std::string names;
    // The separator goes before each name but the first, so two names read "a, b" and one stands
    // alone.
    for (const auto &name : setup.names)
        names += (names.empty() ? "" : ", ") + name;
    // .local is the domain of multicast DNS, which lets desks find this machine by name without a
    // DNS server.
    const std::string address = "https://" + hall::hostName() + ".local:" + std::to_string(options.hallPort);
    // The certificate is marked as new or kept, since a repeated run may leave the one already
    // there. The QR code at the end carries the address and the code in one text, and its drawing
    // is told whether the output is a terminal.
    std::cout << "The camp's certificate" << (setup.made ? " (new): " : " (kept): ") << setup.certificate.string()
              << "\n  for " << names << "\nThe service's settings for the hall: " << setup.settings.string()
              << "\n  the desks of the hall: " << address
              << "\n  this computer's own desk: http://127.0.0.1:" << options.localPort << " (as before)"
              << "\nThey take effect when the service starts again: sudo systemctl restart curavel-server\n\n"
              << "Each desk shows this code when it first connects to the server. Pair it only if it is the same:\n\n"
              << "    " << setup.code
              << "\n\n(its SHA-256 fingerprint, as openssl x509 -fingerprint -sha256 shows it: " << setup.fingerprint
              << ")\n\n"
              << hall::terminalQrCode("Curavel " + address + " " + setup.code, isatty(STDOUT_FILENO)) << std::flush;
    return 0;
}

int demo(const Arguments &args)
{
    tenancy::CampRegistry registry(args.required("data", "CURAVEL_DATA"), args.get("database", "CURAVEL_DATABASE"));
    // The password is looked up under an environment variable with no flag name of its own, so it
    // need not stand on the command line, where other users of the machine could read it in the
    // process list.
    const camp::DemoLogin login = camp::ensureDemoCamp(registry, args.get("", "CURAVEL_DEMO_PASSWORD"));
    // One line of JSON with the keys in this order, for a script to read.
    std::cout << Json{{"regContact", login.regContact},
                      {"loginUserName", login.loginUserName},
                      {"loginPassword", login.loginPassword}}
                     .dump()
              << std::endl;
    return 0;
}

// Creates one camp with its first administrator and prints the new login as one line of JSON.
// Contact, name and administrator come from flags only, so they have to be given on each call.
int createCamp(const Arguments &args)
{
    tenancy::CampRegistry registry(args.required("data", "CURAVEL_DATA"), args.get("database", "CURAVEL_DATABASE"));
    camp::NewCamp camp;
    // The audit command has the same fallback, so a camp made without --country-code is also found
    // there without one. A change here has to be made there too.
    camp.countryCode = args.get("country-code", nullptr, "91");
    camp.contact = args.required("contact", nullptr);
    camp.businessName = args.required("name", nullptr);
    camp.adminUserName = args.required("admin-user", nullptr);
    // The password comes from standard input when something is piped in; otherwise one is made
    // up and shown once.
    const bool generated =
        isatty(STDIN_FILENO) || !std::getline(std::cin, camp.adminPassword) || camp.adminPassword.empty();
    // True in three cases, tested in this order: the input is a terminal, so getline does not wait
    // at a keyboard; the input ends before a line is read; or the first line is empty.
    if (generated)
        camp.adminPassword = crypto::randomPassword(12);
    const camp::CreatedCamp created = camp::createCamp(registry, camp);
    Json reply = {
        {"newDbName", created.newDbName}, {"regContact", camp.contact}, {"loginUserName", camp.adminUserName}};
    // Whoever piped a password in knows it already, so only a generated one is printed.
    if (generated)
        reply["loginPassword"] = camp.adminPassword;
    std::cout << reply.dump() << std::endl;
    return 0;
}

// The counts that backup and restore both report; each adds its own keys after these.
Json summaryOf(const backup::BackupSummary &summary)
{
    return {{"camps", summary.camps}, {"files", summary.files}, {"bytes", summary.bytes}};
}

int backupNow(const Arguments &args)
{
    // Comes before anything is written, so CURAVEL_DATABASE in the environment is enough to stop
    // the command without leaving an archive.
    refuseFileBackupOver(args.get("database", "CURAVEL_DATABASE"));
    const std::string archive = args.required("to", nullptr);
    Json reply = summaryOf(backup::backupData(args.required("data", "CURAVEL_DATA"), archive));
    reply["archive"] = archive;
    std::cout << reply.dump() << std::endl;
    return 0;
}

// Unpacks an archive and reports the state of each camp's audit trail. A broken trail does not
// fail the command: the exit code is still 0, so a script has to look at "intact" in the reply.
int restore(const Arguments &args)
{
    const backup::BackupSummary restored =
        backup::restoreData(args.required("from", nullptr), args.required("data", "CURAVEL_DATA"));
    Json reply = summaryOf(restored);
    reply["auditTrails"] = Json::array();
    for (const auto &trail : restored.auditTrails) {
        // "problem" is added only when there is one, so a reader can take a missing key as an
        // intact trail.
        Json state = {{"camp", trail.camp}, {"entries", trail.entries}, {"intact", !trail.problem}};
        if (trail.problem)
            state["problem"] = *trail.problem;
        reply["auditTrails"].push_back(state);
    }
    std::cout << reply.dump() << std::endl;
    return 0;
}

// Prints the camp's audit entries, oldest first, one JSON object per line; with --verify, checks the
// whole chain after them and fails when it is broken.
int auditTrail(const Arguments &args)
{
    const std::filesystem::path data = args.required("data", "CURAVEL_DATA");
    // Tested before the state and the registry are opened on the folder, so a mistyped path is
    // reported as what it is.
    if (!std::filesystem::is_directory(data))
        throw std::runtime_error("no data folder " + data.string());
    // The same pool is handed to the state and to the registry, so the command does not open two
    // sets of connections.
    const auto pool = store::poolFor(args.get("database", "CURAVEL_DATABASE"));
    // The end of each trail as the server kept it, for --verify to compare. It outlives the registry:
    // a camp's store, as it closes, writes the end of its trail there.
    store::SharedState state(data, pool);
    tenancy::CampRegistry registry(data, pool);
    registry.anchorAuditTrails(state);
    const std::string contact = args.required("camp", nullptr);
    // The contact is looked up together with its country code, so a camp of another country needs
    // --country-code even when its contact is unique.
    const auto newDbName = registry.findByContact(args.get("country-code", nullptr, "91"), contact);
    if (!newDbName)
        throw std::runtime_error("no camp has the contact " + contact);
    store::CampStore &store = registry.store(*newDbName);
    const bool verify = args.get("verify", nullptr) == "1";
    const audit::Query query{camp::auditSince(args.get("since", nullptr)), args.get("record", nullptr)};
    // Ends lines with a plain newline instead of endl, so a long trail is not flushed entry by
    // entry.
    for (const auto &entry : store.auditEntries(query))
        std::cout << audit::toJson(entry).dump() << '\n';
    // Without --verify the output is entries only, with no summary line after them.
    if (!verify)
        return 0;
    // The check is not given the query, so with --since or --record its count may be higher than
    // the number of lines printed.
    const audit::Check check = store.verifyAudit();
    Json summary = {{"entries", check.entries}, {"intact", !check.problem}};
    if (check.problem)
        summary["problem"] = *check.problem;
    std::cout << summary.dump() << std::endl;
    // A broken chain exits with 1, as an error does. The two can be told apart by the output: the
    // summary goes to standard output, while main() writes an error to standard error.
    return check.problem ? 1 : 0;
}

// Copies every camp between engines; --data is the PostgreSQL side's folder of registry and media.
int migrateCamps(const Arguments &args)
{
    // Read with get() and not required(), so a missing folder is no error here: the value goes to
    // parseCampPlace as it is, for both sides alike.
    const std::string data = args.get("data", "CURAVEL_DATA");
    std::cout << migrate::moveCamps(migrate::parseCampPlace(args.required("from", nullptr), data),
                                    migrate::parseCampPlace(args.required("to", nullptr), data))
                     .dump()
              << std::endl;
    return 0;
}

// Written to standard error, so a script that reads a command's JSON does not get this text
// instead. The list is kept by hand: a flag added to a command has to be added here as well.
void usage()
{
    std::cerr
        << "usage:\n"
           "  curavel-server serve --data DIR [--listen ADDR] [--port N] [--tls-cert F --tls-key F] [--local-port N]\n"
           "                       [--enable-signup] [--token-key-file F] [--trusted-proxy ADDR]\n"
           "                       [--threads N] [--database-pool N] [--database-unprepared] [--queue N]\n"
           "                       [--access-log] [--max-upload-bytes N]\n"
           "                       [--media-quota-mb N] [--backup-dir D [--backup-every 1h] [--backup-keep 48]]\n"
           "                       [--soft-version V] [--force-update] [--special-message T] [--soft-message T]\n"
           "                       [--feed-heartbeat SECONDS] [--feed-streams-per-desk N] [--feed-streams-per-camp N]\n"
           "                       [--feed-streams N]\n"
           "  curavel-server demo --data DIR\n"
           "  curavel-server create-camp --data DIR --contact N --name NAME --admin-user U [--country-code C]\n"
           "                       (the password is read from standard input, or generated and printed)\n"
           "  curavel-server backup --data DIR --to FILE\n"
           "  curavel-server restore --from FILE --data DIR   (into an empty data folder)\n"
           "  curavel-server audit --data DIR --camp CONTACT [--country-code C] [--since yyyy-MM-dd] [--record ID]\n"
           "                       [--verify]   (entries as JSON lines; --verify checks the chain)\n"
           "  curavel-server migrate --from sqlite:DIR|postgres:URL --to sqlite:DIR|postgres:URL [--data DIR]\n"
           "                       (copies every camp; --data holds the PostgreSQL side's registry and media)\n"
           "  curavel-server hall-setup --data DIR [--port 8443] [--local-port 8080] [--renew]\n"
           "                       (the camp's own certificate and HTTPS for the hall; prints the desks' code)\n";
}

} // namespace

// Picks the command and turns its outcome into an exit code: 2 for a missing or unknown command, 1
// for an error or a broken audit trail, 0 otherwise. Commands report failure by throwing, and the
// one catch below prints the reason after the command's name.
int main(int argc, char **argv)
{
    if (argc < 2) {
        usage();
        return 2;
    }
    const std::string command = argv[1];
    // Camp files hold patients and password hashes: everything the server creates is its user's
    // alone (files 0600, folders 0700) from the moment it exists.
    ::umask(077);
    try {
        // Comes before every command, since several of them make keys or passwords, and inside the
        // try, so that a failure is printed like the others.
        crypto::initialiseCryptoLibrary();
        // A flag without a value must be listed here, or it takes the next argument as its value:
        // an unlisted --verify before --camp would store "--camp" and then stop at the contact as
        // an unexpected argument. The list holds for all commands alike.
        const Arguments args(argc, argv,
                             {"enable-signup", "force-update", "access-log", "verify", "renew", "database-unprepared"});
        if (command == "serve")
            return serve(args);
        if (command == "demo")
            return demo(args);
        if (command == "create-camp")
            return createCamp(args);
        if (command == "backup")
            return backupNow(args);
        if (command == "restore")
            return restore(args);
        if (command == "audit")
            return auditTrail(args);
        if (command == "migrate")
            return migrateCamps(args);
        if (command == "hall-setup")
            return hallSetup(args);
        // Reached only when the flags could be read: an unknown command followed by a stray word
        // ends in the catch with exit code 1, without the usage text.
        usage();
        return 2;
    } catch (const std::exception &error) {
        std::cerr << "curavel-server " << command << ": " << error.what() << std::endl;
        return 1;
    }
}
