/*
 * Holds the client's three local stores for the whole process and offers typed operations on them.
 * The stores are opened together, either by openStores() or at the first access through
 * loginStore(), styleStore() or pinStore(), which the other operations go through. Values cross
 * between QVariant and JSON on the way in and out, and a failed write is logged and returned as
 * false. Login state and token claims are both derived from the "token" entry of the login store,
 * while display preferences live in the style store and so survive a logout.
 */
#include "storage/common_utils.h"

#include <QByteArray>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QLocale>
#include <QStandardPaths>

#include <cmath>
#include <memory>

namespace {

// Empty pointers mean not opened yet. openStores() fills all three, which is why ensureOpen()
// tests only `login`.
struct Stores
{
    std::unique_ptr<LocalStore> login;
    std::unique_ptr<LocalStore> style;
    std::unique_ptr<LocalStore> pins;
};

Stores &stores()
{
    // Built at the first call, so it does not depend on the order in which global objects are
    // initialised.
    static Stores instance;
    return instance;
}

void ensureOpen()
{
    if (!stores().login)
        CommonUtils::openStores();
}

// A failed write is reported on stderr and as `false`: the value stays in memory for this run.
bool reportWrite(const Result<void> &written)
{
    if (!written)
        qWarning("%s", qUtf8Printable(written.error()));
    return written.isOk();
}

QVariant toVariant(const QJsonValue &value) { return value.isUndefined() ? QVariant() : value.toVariant(); }

} // namespace

// Reopening replaces the store objects, so references obtained earlier from loginStore(),
// styleStore() or pinStore() must not be used afterwards.
void CommonUtils::openStores(const QString &folder)
{
    const QString base = folder.isEmpty() ? QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) : folder;
    const QDir dir(base);
    stores().login = std::make_unique<LocalStore>(dir.filePath(loginStoreName + QStringLiteral(".json")));
    stores().style = std::make_unique<LocalStore>(dir.filePath(styleStoreName + QStringLiteral(".json")));
    stores().pins = std::make_unique<LocalStore>(dir.filePath(pinStoreName + QStringLiteral(".json")));
}

LocalStore &CommonUtils::loginStore()
{
    ensureOpen();
    return *stores().login;
}

LocalStore &CommonUtils::styleStore()
{
    ensureOpen();
    return *stores().style;
}

LocalStore &CommonUtils::pinStore()
{
    ensureOpen();
    return *stores().pins;
}

QVariant CommonUtils::getMyStorage(const QString &key) { return toVariant(loginStore().value(key)); }

bool CommonUtils::setMyStorage(const QString &key, const QVariant &value)
{
    return reportWrite(loginStore().setValue(key, QJsonValue::fromVariant(value)));
}

// Tells only that a token which is not blank is stored; its form and expiry are not examined, so
// decodeToken() can still fail when this is true.
bool CommonUtils::isLoggedIn()
{
    const QJsonValue token = loginStore().value(QStringLiteral("token"));
    return token.isString() && !token.toString().trimmed().isEmpty();
}

bool CommonUtils::eraseMyStorage() { return reportWrite(loginStore().erase()); }

// Takes the token as three parts separated by dots and decodes the middle one from base64url into
// a JSON object. No token and a malformed token give different messages, and neither case changes
// the store.
Result<QJsonObject> CommonUtils::decodeToken()
{
    const QJsonValue token = loginStore().value(QStringLiteral("token"));
    if (!token.isString() || token.toString().trimmed().isEmpty())
        return Result<QJsonObject>::fail(QStringLiteral("No login token is stored; please log in."));
    const QList<QByteArray> parts = token.toString().toLatin1().split('.');
    const auto malformed = [] {
        return Result<QJsonObject>::fail(QStringLiteral("The stored login token is malformed; please log in again."));
    };
    // Empty parts count too: "a.b.c" has three and passes, "a.b" has two and is refused.
    if (parts.size() != 3)
        return malformed();
    // Without the abort flag Qt would skip invalid characters and decode the rest, giving altered
    // claims instead of an error.
    const auto payload = QByteArray::fromBase64Encoding(
        parts[1], QByteArray::Base64UrlEncoding | QByteArray::AbortOnBase64DecodingErrors);
    if (!payload)
        return malformed();
    QJsonParseError parseError;
    const QJsonDocument claims = QJsonDocument::fromJson(*payload, &parseError);
    if (parseError.error != QJsonParseError::NoError || !claims.isObject())
        return malformed();
    return Result<QJsonObject>::ok(claims.object());
}

QVariant CommonUtils::getStyleStorage(const QString &key) { return toVariant(styleStore().value(key)); }

bool CommonUtils::setStyleStorage(const QString &key, const QVariant &value)
{
    return reportWrite(styleStore().setValue(key, QJsonValue::fromVariant(value)));
}

// Works on the style store, unlike getMyStorage() and setMyStorage(). A key that is already
// present counts as success, even if its value is null.
bool CommonUtils::setMyStorageIfNull(const QString &key, const QVariant &value)
{
    return reportWrite(styleStore().setValueIfAbsent(key, QJsonValue::fromVariant(value)));
}

bool CommonUtils::setupDefaultStyleStorage()
{
    // The dark theme is the default of a fresh installation.
    bool written = setMyStorageIfNull(QStringLiteral("isDarkMode"), true);
    // The call stands before `&& written` so that it runs even after an earlier failure; the other
    // way round, one failed write would skip the remaining defaults.
    written = setMyStorageIfNull(QStringLiteral("isSecondLanguage"), false) && written;
    written = setMyStorageIfNull(QStringLiteral("showDesktopSideBar"), true) && written;
    written = setMyStorageIfNull(QStringLiteral("isFirstLaunch"), true) && written;
    return written;
}

// Falls back to dark when the key is absent or not a boolean, which agrees with the default
// written by setupDefaultStyleStorage().
bool CommonUtils::isDarkMode() { return styleStore().value(QStringLiteral("isDarkMode")).toBool(true); }

QString CommonUtils::jsonToText(const QJsonValue &value)
{
    switch (value.type()) {
    case QJsonValue::String: return value.toString();
    case QJsonValue::Double: {
        const double number = value.toDouble();
        // The bound is 2 to the power 53, up to which a double holds every whole number exactly.
        // So 3.0 gives "3", while 2.5 and 1e16 take the line below and give "2.5" and "1e+16".
        if (std::trunc(number) == number && std::abs(number) < 9007199254740992.0)
            return QString::number(static_cast<qint64>(number));
        return QString::number(number, 'g', QLocale::FloatingPointShortest);
    }
    case QJsonValue::Bool: return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QJsonValue::Array: return QString::fromUtf8(QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact));
    case QJsonValue::Object: return QString::fromUtf8(QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact));
    case QJsonValue::Null: return QStringLiteral("null");
    // An absent value becomes an empty text, unlike a JSON null, which becomes "null".
    case QJsonValue::Undefined: break;
    }
    return {};
}
