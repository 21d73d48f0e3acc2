/*
 * Keeps the whole store in memory as one JSON object and mirrors it to its file. The constructor
 * loads the file once; after that, reads are answered from memory and each change calls save(),
 * which writes the complete object. One mutex covers both the change and its save, so files are
 * written in the order of the changes and no reader sees a change half made.
 */
#include "storage/local_store.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QMutexLocker>
#include <QSaveFile>

#include <utility>

// load() takes no lock, because no other thread can know the object while it is being constructed.
LocalStore::LocalStore(QString filePath) : m_filePath(std::move(filePath)) { load(); }

void LocalStore::load()
{
    QFile file(m_filePath);
    // A missing file is the normal first start, so it gives an empty store without a warning.
    if (!file.exists())
        return;
    if (!file.open(QIODevice::ReadOnly)) {
        qWarning("Local store %s cannot be read (%s); starting with an empty store.", qUtf8Printable(m_filePath),
                 qUtf8Printable(file.errorString()));
        return;
    }
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &parseError);
    // Valid JSON is not enough: a file holding "[1]" parses without error but has no keys, and is
    // reported as not being an object.
    if (parseError.error != QJsonParseError::NoError || !document.isObject()) {
        qWarning("Local store %s is damaged (%s); starting with an empty store. "
                 "It will be rewritten at the next change.",
                 qUtf8Printable(m_filePath),
                 qUtf8Printable(parseError.error != QJsonParseError::NoError ? parseError.errorString()
                                                                             : QStringLiteral("not a JSON object")));
        return;
    }
    m_values = document.object();
}

QJsonValue LocalStore::value(const QString &key) const
{
    QMutexLocker lock(&m_mutex);
    return m_values.value(key);
}

bool LocalStore::contains(const QString &key) const
{
    QMutexLocker lock(&m_mutex);
    return m_values.contains(key);
}

// Returns a snapshot. The lock is released on return, so a key in the list may be gone by the time
// its value is read.
QStringList LocalStore::keys() const
{
    QMutexLocker lock(&m_mutex);
    return m_values.keys();
}

Result<void> LocalStore::setValue(const QString &key, const QJsonValue &value)
{
    QMutexLocker lock(&m_mutex);
    // Memory changes before the file, so if save() fails the new value still applies for this run,
    // and the next successful save writes it too.
    m_values.insert(key, value);
    return save();
}

Result<void> LocalStore::setValueIfAbsent(const QString &key, const QJsonValue &value)
{
    // One lock spans the check and the insertion, so two threads cannot both find the key absent.
    // Calling setValue() here would deadlock, since QMutex is not recursive.
    QMutexLocker lock(&m_mutex);
    if (m_values.contains(key))
        return Result<void>::ok();
    m_values.insert(key, value);
    return save();
}

Result<void> LocalStore::erase()
{
    QMutexLocker lock(&m_mutex);
    m_values = QJsonObject();
    return save();
}

// Expects the caller to hold m_mutex and does not lock it itself.
Result<void> LocalStore::save() const
{
    const auto failure = [this](const QString &reason) {
        return Result<void>::fail(QStringLiteral("Could not save %1: %2").arg(m_filePath, reason));
    };
    const QString folder = QFileInfo(m_filePath).absolutePath();
    if (!QDir().mkpath(folder))
        return failure(QStringLiteral("the folder %1 cannot be created").arg(folder));
    // Writes go to a temporary file that replaces the real one only in commit(); each earlier
    // return discards it and leaves the old contents in place.
    QSaveFile file(m_filePath);
    if (!file.open(QIODevice::WriteOnly))
        return failure(file.errorString());
    // The store holds the login token: only its owner may read it, from the first byte written on.
    if (!file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        return failure(file.errorString());
    // The result of write() needs no check here: QSaveFile remembers a write error and commit()
    // then fails.
    file.write(QJsonDocument(m_values).toJson(QJsonDocument::Compact));
    if (!file.commit())
        return failure(file.errorString());
    return Result<void>::ok();
}
