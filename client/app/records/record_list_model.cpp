#include "records/record_list_model.h"

RecordListModel::RecordListModel(std::unique_ptr<RecordRows> rows, QObject *parent)
    : QAbstractListModel(parent), m_rows(std::move(rows)), m_names(m_rows->names())
{}

void RecordListModel::clear()
{
    if (count() == 0)
        return;
    beginRemoveRows({}, 0, count() - 1);
    m_rows->clear();
    endRemoveRows();
    emit countChanged();
}

QVariantMap RecordListModel::get(int row) const { return row >= 0 && row < count() ? m_rows->row(row) : QVariantMap(); }

int RecordListModel::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : count(); }

QVariant RecordListModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    if (role == RecordRole)
        return m_rows->row(index.row());
    const int fieldIndex = role - RecordRole - 1;
    if (fieldIndex < 0 || fieldIndex >= m_names.size())
        return {};
    return m_rows->field(index.row(), fieldIndex);
}

QHash<int, QByteArray> RecordListModel::roleNames() const
{
    QHash<int, QByteArray> roles{{RecordRole, "record"}};
    for (int i = 0; i < m_names.size(); ++i)
        roles.insert(RecordRole + 1 + i, QByteArray(m_names[i].data(), m_names[i].size()));
    return roles;
}
