#pragma once

#include <QAbstractListModel>
#include <QFileInfo>
#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

// The picture chooser's list: the folders and the picture files of one folder, folders first, each
// by name. Choosing a folder opens it; choosing a file gives its address.
class PictureFolderModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString folder READ folder NOTIFY folderChanged)
    Q_PROPERTY(bool canGoUp READ canGoUp NOTIFY folderChanged)
    // Why the folder shows nothing, when it cannot be read; empty otherwise.
    Q_PROPERTY(QString error READ error NOTIFY folderChanged)

public:
    enum Role { NameRole = Qt::UserRole, IsFolderRole, AddressRole };

    // Starts in the user's pictures folder, or his home folder when there is none.
    explicit PictureFolderModel(QObject *parent = nullptr);

    // The name patterns of the files offered.
    static const QStringList &pictureNames();

    QString folder() const { return m_folder; }
    bool canGoUp() const;
    QString error() const { return m_error; }

    Q_INVOKABLE void openFolder(const QString &path);
    // The folder holding this one.
    Q_INVOKABLE void goUp();
    // A folder row opens that folder and gives an empty address; a file row gives the file's.
    Q_INVOKABLE QUrl choose(int row);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void folderChanged();

private:
    QString m_folder;
    QString m_error;
    QFileInfoList m_entries;
};
