#pragma once

#include "records/result.h"

#include <QString>
#include <QUrl>

// Settings of the installation. They come from an INI file ("curavel.conf" in the user's configuration
// folder, or the file named by CURAVEL_CONFIG), each overridden by its environment variable; a key the
// user's file does not set is read from the installation's file ("curavel/client.conf" in the system
// configuration folder, /etc for the packages, or the file named by CURAVEL_INSTALLATION_CONFIG):
//
//   key in the file   environment variable      meaning
//   serverUrl         CURAVEL_SERVER_URL        camp server base address (default http://127.0.0.1:8080)
//   updateHost        CURAVEL_UPDATE_HOST       base address of the client download server
//   supportNumber     CURAVEL_SUPPORT_NUMBER    telephone number of the support desk
//   demoContact       CURAVEL_DEMO_CONTACT      demo login: camp contact number
//   demoUser          CURAVEL_DEMO_USER         demo login: user name
//   demoPassword      CURAVEL_DEMO_PASSWORD     demo login: password
//
// Addresses must use https://; plain http:// is accepted only for this computer (127.0.0.0/8, ::1,
// localhost), where nothing crosses a network.
struct AppSettings
{
    QUrl serverUrl; // without a trailing "/"
    // False while no file or variable names the server: the desk's first start, when the user picks one.
    bool serverChosen = false;
    QUrl updateHost; // empty when not set
    QString supportNumber;
    QString demoContact;
    QString demoUser;
    QString demoPassword;

    // Where the client's newest version is downloaded from; empty when no update host is set.
    QUrl updateDownloadUrl() const;

    static QString configFilePath();
    static QString installationFilePath();
    static Result<AppSettings> load();
    // Keeps `server` as the user's serverUrl in the settings file (an environment variable still wins).
    static Result<void> chooseServer(const QUrl &server);
    // Checks one address; `origin` names where it came from, for the message.
    static Result<QUrl> checkAddress(const QString &address, const QString &origin);
};
