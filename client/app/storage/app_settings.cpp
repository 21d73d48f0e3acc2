/*
 * Gathers the installation's settings from the environment, the user's INI file and the
 * installation's INI file, in that order of precedence. load() looks up each value together with a
 * note of its origin, and passes the two addresses through checkAddress(), which refuses with a
 * message naming that origin. The first failure ends the load, so a caller gets either complete
 * settings or one error. chooseServer() writes to the same user file that load() reads, so a
 * choice takes effect at the next load().
 */
#include "storage/app_settings.h"

#include <QDir>
#include <QFile>
#include <QHostAddress>
#include <QSettings>
#include <QStandardPaths>

namespace {

const QString defaultServerUrl = QStringLiteral("http://127.0.0.1:8080");

bool isLoopbackHost(const QString &host)
{
    return host.compare(QStringLiteral("localhost"), Qt::CaseInsensitive) == 0 || QHostAddress(host).isLoopback();
}

} // namespace

QUrl AppSettings::updateDownloadUrl() const
{
    // Without this check an unset host would give a relative address made of the path alone.
    if (updateHost.isEmpty())
        return {};
    return QUrl(updateHost.toString() + QStringLiteral("/win/curavel.zip"));
}

QString AppSettings::configFilePath()
{
    const QString fromEnvironment = qEnvironmentVariable("CURAVEL_CONFIG");
    if (!fromEnvironment.isEmpty())
        return fromEnvironment;
    return QDir(QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation))
        .filePath(QStringLiteral("curavel.conf"));
}

// The variable is read at run time; the macro of the same name is a path fixed at build time and
// serves when the variable is unset or empty.
QString AppSettings::installationFilePath()
{
    const QString fromEnvironment = qEnvironmentVariable("CURAVEL_INSTALLATION_CONFIG");
    return fromEnvironment.isEmpty() ? QStringLiteral(CURAVEL_INSTALLATION_CONFIG) : fromEnvironment;
}

Result<QUrl> AppSettings::checkAddress(const QString &address, const QString &origin)
{
    // Strict parsing makes a malformed address invalid instead of silently correcting it; only
    // surrounding blanks are forgiven.
    const QUrl url(address.trimmed(), QUrl::StrictMode);
    // A password written into the address is never repeated in a message.
    const QString shown = url.isValid() ? url.toDisplayString(QUrl::RemoveUserInfo) : address;
    const auto refuse = [&](const QString &reason) {
        return Result<QUrl>::fail(QStringLiteral("The address \"%1\" (%2) %3.").arg(shown, origin, reason));
    };
    if (!url.isValid() || url.host().isEmpty())
        return refuse(QStringLiteral("is not a valid address; write it like https://camp.example.org"));
    // The address is a base to which paths are appended as text, as updateDownloadUrl() does;
    // after a query or fragment such a path would become part of it.
    if (!url.userInfo().isEmpty() || url.hasQuery() || url.hasFragment())
        return refuse(QStringLiteral("must not carry a user name, password, query or fragment"));
    const QString scheme = url.scheme().toLower();
    // Comes before the general scheme check so that a plain http address gets the message that
    // explains the exception for this computer.
    if (scheme == QLatin1String("http") && !isLoopbackHost(url.host()))
        return refuse(QStringLiteral("must start with https:// (plain http:// is allowed only for this "
                                     "computer: 127.0.0.1, ::1 or localhost)"));
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https"))
        return refuse(QStringLiteral("must start with https://"));
    // Brings equivalent spellings to one form: the path "/camp/" or "/old/../camp" becomes
    // "/camp".
    QUrl base = url.adjusted(QUrl::StripTrailingSlash | QUrl::NormalizePathSegments);
    base.setScheme(scheme);
    return Result<QUrl>::ok(base);
}

// Stores the address as given, without calling checkAddress(); load() checks it when it reads it
// back. Settings already loaded do not change.
Result<void> AppSettings::chooseServer(const QUrl &server)
{
    QSettings file(configFilePath(), QSettings::IniFormat);
    file.setValue(QStringLiteral("serverUrl"), server.toString());
    // Writes the file now, so that status() below can report a failed write; otherwise QSettings
    // would write it later, after the result was returned.
    file.sync();
    if (file.status() != QSettings::NoError)
        return Result<void>::fail(
            QStringLiteral("The camp server could not be kept in the settings file %1; check that this user may "
                           "write it.")
                .arg(file.fileName()));
    return Result<void>::ok();
}

Result<AppSettings> AppSettings::load()
{
    const QString path = configFilePath();
    // A file named explicitly must exist, but a missing default file is normal on a first start:
    // QSettings then simply holds no keys.
    if (qEnvironmentVariableIsSet("CURAVEL_CONFIG") && !QFile::exists(path))
        return Result<AppSettings>::fail(
            QStringLiteral("The settings file %1 named by CURAVEL_CONFIG does not exist.").arg(path));
    const QSettings file(path, QSettings::IniFormat);
    const QString installationPath = installationFilePath();
    const QSettings installation(installationPath, QSettings::IniFormat);
    // The user's file comes first, so if both are unreadable the message names that one.
    for (const QSettings *settingsFile : {&file, &installation})
        if (settingsFile->status() != QSettings::NoError)
            return Result<AppSettings>::fail(
                QStringLiteral("The settings file %1 cannot be read; check that it is a valid INI file.")
                    .arg(settingsFile->fileName()));

    // Each value with a note of where it came from, for messages about it.
    const auto read = [&](const char *key, const char *variable, const QString &fallback = {}) {
        // Being set is what counts, not having content: a variable set to an empty text still
        // hides the values in both files. The same holds for an empty key in the user's file over
        // the installation's.
        if (qEnvironmentVariableIsSet(variable))
            return std::pair{qEnvironmentVariable(variable),
                             QStringLiteral("environment variable %1").arg(QLatin1String(variable))};
        for (const QSettings *settingsFile : {&file, &installation})
            if (settingsFile->contains(QLatin1String(key)))
                return std::pair{settingsFile->value(QLatin1String(key)).toString(),
                                 QStringLiteral("setting %1 in %2").arg(QLatin1String(key), settingsFile->fileName())};
        return std::pair{fallback, QStringLiteral("the built-in %1").arg(QLatin1String(key))};
    };

    AppSettings settings;
    const auto [serverText, serverOrigin] = read("serverUrl", "CURAVEL_SERVER_URL", defaultServerUrl);
    const Result<QUrl> server = checkAddress(serverText, serverOrigin);
    if (!server)
        return server.failAs<AppSettings>();
    settings.serverUrl = server.value();
    // Asks whether any source names the server, not whether it differs from the default: the
    // default address written into a file counts as chosen.
    settings.serverChosen = qEnvironmentVariableIsSet("CURAVEL_SERVER_URL") ||
        file.contains(QStringLiteral("serverUrl")) || installation.contains(QStringLiteral("serverUrl"));

    const auto [updateText, updateOrigin] = read("updateHost", "CURAVEL_UPDATE_HOST");
    // A blank update host means none and leaves updateHost empty, whereas a blank server address
    // is refused above.
    if (!updateText.trimmed().isEmpty()) {
        const Result<QUrl> update = checkAddress(updateText, updateOrigin);
        if (!update)
            return update.failAs<AppSettings>();
        settings.updateHost = update.value();
    }

    // The remaining values are free texts that are not checked, so their origin is dropped.
    settings.supportNumber = read("supportNumber", "CURAVEL_SUPPORT_NUMBER").first;
    settings.demoContact = read("demoContact", "CURAVEL_DEMO_CONTACT").first;
    settings.demoUser = read("demoUser", "CURAVEL_DEMO_USER").first;
    settings.demoPassword = read("demoPassword", "CURAVEL_DEMO_PASSWORD").first;
    return Result<AppSettings>::ok(settings);
}
