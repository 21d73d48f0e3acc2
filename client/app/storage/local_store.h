#pragma once

#include "records/result.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QMutex>
#include <QString>
#include <QStringList>

// A small persistent key-value store: one JSON object in one file. Every change rewrites the file
// through a temporary file and a rename, so a crash leaves either the old or the new contents, never
// half of them. The file is readable and writable by its owner only. A file that cannot be read as a
// JSON object counts as an empty store (reported once, on stderr, when it is opened). Reads and
// writes may come from any thread.
class LocalStore
{
public:
    explicit LocalStore(QString filePath);

    const QString &filePath() const { return m_filePath; }

    // The stored value, or an undefined QJsonValue when the key is absent.
    QJsonValue value(const QString &key) const;
    bool contains(const QString &key) const;
    QStringList keys() const;

    Result<void> setValue(const QString &key, const QJsonValue &value);
    // Writes only when the key is absent; a stored value is never replaced.
    Result<void> setValueIfAbsent(const QString &key, const QJsonValue &value);
    // Removes every key.
    Result<void> erase();

private:
    void load();
    Result<void> save() const;

    QString m_filePath;
    mutable QMutex m_mutex;
    QJsonObject m_values;
};
