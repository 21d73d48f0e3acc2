#pragma once

#include <QAbstractListModel>
#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <vector>

// The toast notices on screen, oldest first. Each closes by itself `lifetimeMs` after it was added,
// or earlier through close(). A notice of the same kind and message as one on screen is not added again.
class ToastListModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Toasts are shown through NoticeCenter")
    Q_PROPERTY(int count READ rowCount NOTIFY countChanged)

public:
    enum Role { ToastIdRole = Qt::UserRole + 1, KindRole, MessageRole, IconRole };

    static constexpr int lifetimeMs = 5000;

    explicit ToastListModel(QObject *parent = nullptr) : QAbstractListModel(parent) {}

    // "success", "error", "warning" or "info"; anything else is taken as "success".
    static QString normalisedKind(const QString &kind);
    static QUrl iconFor(const QString &kind);

    // Returns the new toast's id, or that of the same notice already on screen.
    int add(const QString &kind, const QString &message);
    Q_INVOKABLE void close(int toastId);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // The messages on screen, oldest first.
    QStringList messages() const;
    QStringList kinds() const;

signals:
    void countChanged();

private:
    struct Toast
    {
        int id;
        QString kind;
        QString message;
    };

    std::vector<Toast> m_toasts;
    int m_nextId = 1;
};
