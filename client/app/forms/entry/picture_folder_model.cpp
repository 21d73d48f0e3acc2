/*
 * Lists one folder at a time for the picture chooser. openFolder() is the one place that fills the
 * entries, so the constructor, goUp() and choosing a folder row all pass through it. Views learn
 * of the new rows by a model reset, and folderChanged then refreshes the path, the error and
 * whether going up is possible.
 */
#include "forms/entry/picture_folder_model.h"

#include <QDir>
#include <QStandardPaths>

PictureFolderModel::PictureFolderModel(QObject *parent) : QAbstractListModel(parent)
{
    const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    openFolder(QDir(pictures).exists() ? pictures : QDir::homePath());
}

const QStringList &PictureFolderModel::pictureNames()
{
    static const QStringList names{QStringLiteral("*.jpg"),  QStringLiteral("*.jpeg"), QStringLiteral("*.png"),
                                   QStringLiteral("*.webp"), QStringLiteral("*.gif"),  QStringLiteral("*.bmp")};
    return names;
}

bool PictureFolderModel::canGoUp() const { return !QDir(m_folder).isRoot(); }

void PictureFolderModel::openFolder(const QString &path)
{
    const QDir dir(path);
    beginResetModel();
    m_folder = QDir::toNativeSeparators(dir.absolutePath());
    const QDir::SortFlags order = QDir::Name | QDir::IgnoreCase;
    m_entries = dir.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, order);
    // Appended after the folders and sorted separately, which keeps folders on top: b, z, then
    // a.jpg.
    m_entries += dir.entryInfoList(pictureNames(), QDir::Files, order);
    m_error = dir.isReadable() ? QString() : QStringLiteral("This folder cannot be read; choose another one.");
    endResetModel();
    emit folderChanged();
}

void PictureFolderModel::goUp()
{
    QDir dir(m_folder);
    // cdUp() fails at the root, and the list then stays as it is.
    if (dir.cdUp())
        openFolder(dir.absolutePath());
}

QUrl PictureFolderModel::choose(int row)
{
    if (row < 0 || row >= m_entries.size())
        return {};
    // A copy, because openFolder() replaces the entries and a reference into them would dangle.
    const QFileInfo entry = m_entries.at(row);
    if (entry.isDir()) {
        openFolder(entry.absoluteFilePath());
        return {};
    }
    return QUrl::fromLocalFile(entry.absoluteFilePath());
}

int PictureFolderModel::rowCount(const QModelIndex &parent) const
{
    // The list is flat: its rows have no children.
    return parent.isValid() ? 0 : int(m_entries.size());
}

QVariant PictureFolderModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_entries.size())
        return {};
    const QFileInfo &entry = m_entries.at(index.row());
    switch (role) {
    case NameRole: return entry.fileName();
    case IsFolderRole: return entry.isDir();
    case AddressRole: return QUrl::fromLocalFile(entry.absoluteFilePath());
    default: return {};
    }
}

QHash<int, QByteArray> PictureFolderModel::roleNames() const
{
    return {{NameRole, "name"}, {IsFolderRole, "isFolder"}, {AddressRole, "address"}};
}
