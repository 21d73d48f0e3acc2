/*
 * Keeps the toasts in a vector, oldest first, and presents each as a model row at the same
 * position. add closes a matching toast, appends the new one and starts a timer for it; close does
 * the removal for the timer, for add and for outside callers. Toasts are addressed by id because
 * rows shift when an earlier toast goes.
 */
#include "notices/toast_list_model.h"

#include "notices/user_delays.h"

#include <QTimer>

#include <algorithm>

// Case and outer spaces do not matter: " Error " gives "error", while an unknown word such as
// "danger" gives "success".
QString ToastListModel::normalisedKind(const QString &kind)
{
    const QString lower = kind.trimmed().toLower();
    for (const char *known : {"error", "warning", "info"}) {
        if (lower == QLatin1String(known))
            return lower;
    }
    return QStringLiteral("success");
}

QUrl ToastListModel::iconFor(const QString &kind)
{
    return QUrl(QStringLiteral("qrc:/Curavel/assets/icons/notice_%1.svg").arg(normalisedKind(kind)));
}

int ToastListModel::add(const QString &kind, const QString &message)
{
    // A notice repeated while it shows (each key typed with the server gone) is not stacked again: it
    // becomes the newest once more, with a fresh lifetime, so what was said last is what is read.
    const QString shownKind = normalisedKind(kind);
    const auto shown = std::find_if(m_toasts.begin(), m_toasts.end(), [&](const Toast &toast) {
        return toast.kind == shownKind && toast.message == message;
    });
    // The repeat gets a new id below; the old id is no longer on screen.
    if (shown != m_toasts.end())
        close(shown->id);
    const int id = m_nextId++;
    const int row = static_cast<int>(m_toasts.size());
    beginInsertRows({}, row, row);
    m_toasts.push_back({id, shownKind, message});
    endInsertRows();
    emit countChanged();
    // The timer holds the id, so it can only close its own toast. If toast 7 is repeated as 8
    // after 3000 ms, the timer of 7 fires at 5000 ms and finds nothing, and 8 stays until 8000 ms.
    QTimer::singleShot(UserDelays::ms(lifetimeMs), this, [this, id] { close(id); });
    return id;
}

void ToastListModel::close(int toastId)
{
    const auto found =
        std::find_if(m_toasts.begin(), m_toasts.end(), [toastId](const Toast &toast) { return toast.id == toastId; });
    // An ordinary case: the timer of a toast that was closed early still fires.
    if (found == m_toasts.end())
        return;
    const int row = static_cast<int>(found - m_toasts.begin());
    beginRemoveRows({}, row, row);
    m_toasts.erase(found);
    endRemoveRows();
    emit countChanged();
}

int ToastListModel::rowCount(const QModelIndex &parent) const
{
    // A flat list: rows have no children.
    return parent.isValid() ? 0 : static_cast<int>(m_toasts.size());
}

QVariant ToastListModel::data(const QModelIndex &index, int role) const
{
    // Guards the unchecked vector access below against a row out of range.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Toast &toast = m_toasts[static_cast<size_t>(index.row())];
    switch (role) {
    case ToastIdRole: return toast.id;
    case KindRole: return toast.kind;
    case Qt::DisplayRole:
    case MessageRole: return toast.message;
    case IconRole: return iconFor(toast.kind);
    default: return {};
    }
}

QHash<int, QByteArray> ToastListModel::roleNames() const
{
    return {{ToastIdRole, "toastId"}, {KindRole, "kind"}, {MessageRole, "message"}, {IconRole, "icon"}};
}

QStringList ToastListModel::messages() const
{
    QStringList list;
    for (const Toast &toast : m_toasts)
        list << toast.message;
    return list;
}

QStringList ToastListModel::kinds() const
{
    QStringList list;
    for (const Toast &toast : m_toasts)
        list << toast.kind;
    return list;
}
