#pragma once

#include "records/result.h"
#include "storage/local_store.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QObject>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

// The client's two local stores and the operations every screen uses on them:
// - the login store ("curavelStore03"): the login token and the sign-up OTP id, erased at logout;
// - the style store ("curavelStyleStore03"): display preferences, never erased;
// - the pin store ("curavelServerPins"): the camp servers' certificates this user paired with, never erased.
// All operations are static, so C++ calls them directly; the QML singleton exposes the same ones.
class CommonUtils : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    static inline const QString loginStoreName = QStringLiteral("curavelStore03");
    static inline const QString styleStoreName = QStringLiteral("curavelStyleStore03");
    static inline const QString pinStoreName = QStringLiteral("curavelServerPins");

    explicit CommonUtils(QObject *parent = nullptr) : QObject(parent) {}

    // Opens (or reopens) the stores as "<name>.json" in `folder`; an empty folder means the user's
    // application-data folder. Every operation below opens them there on first use if this was not called.
    static void openStores(const QString &folder = {});
    static LocalStore &loginStore();
    static LocalStore &styleStore();
    static LocalStore &pinStore();

    // Login store.
    Q_INVOKABLE static QVariant getMyStorage(const QString &key);
    Q_INVOKABLE static bool setMyStorage(const QString &key, const QVariant &value);
    Q_INVOKABLE static bool isLoggedIn();
    // Erases the whole login store (the local logout).
    Q_INVOKABLE static bool eraseMyStorage();
    // The claims of the stored login token, read without checking its signature.
    static Result<QJsonObject> decodeToken();

    // Style store.
    Q_INVOKABLE static QVariant getStyleStorage(const QString &key);
    Q_INVOKABLE static bool setStyleStorage(const QString &key, const QVariant &value);
    // Writes into the style store only when the key is absent.
    Q_INVOKABLE static bool setMyStorageIfNull(const QString &key, const QVariant &value);
    Q_INVOKABLE static bool setupDefaultStyleStorage();
    Q_INVOKABLE static bool isDarkMode();

    // A JSON value as the text a person reads: texts as they are, whole numbers without a fraction,
    // lists and objects as compact JSON.
    static QString jsonToText(const QJsonValue &value);
};
