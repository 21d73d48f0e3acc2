#include "forms/fields/form_group.h"

#include "forms/fields/form_model.h"

#include <algorithm>

FormGroup::FormGroup(QList<FormField::Definition> rowFields, QObject *parent)
    : QAbstractListModel(parent), m_rowFields(std::move(rowFields))
{}

int FormGroup::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : count(); }

QVariant FormGroup::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid) || role != Qt::UserRole)
        return {};
    return QVariant::fromValue(m_rows.at(index.row()));
}

QHash<int, QByteArray> FormGroup::roleNames() const { return {{Qt::UserRole, "rowForm"}}; }

FormModel *FormGroup::addRow(const QVariantMap &values)
{
    QList<FormField::Definition> fields = m_rowFields;
    for (FormField::Definition &field : fields) {
        if (values.contains(field.name))
            field.value = values.value(field.name).toString();
    }
    auto *row = new FormModel(fields, this);
    beginInsertRows({}, count(), count());
    m_rows.append(row);
    endInsertRows();
    emit rowsChanged();
    return row;
}

void FormGroup::addEmptyRow()
{
    FormModel *row = addRow({});
    emit row->focusRequested(0);
}

void FormGroup::removeRow(int index)
{
    if (index < 0 || index >= m_rows.size())
        return;
    beginRemoveRows({}, index, index);
    m_rows.takeAt(index);
    endRemoveRows();
    emit rowsChanged();
    // The removed row stays a child of the group until the group goes: the views of its fields may
    // outlive it by a turn of the event loop, and they must never see their field vanish first.
}

bool FormGroup::validate()
{
    bool valid = true;
    for (FormModel *row : std::as_const(m_rows))
        valid = row->validateQuietly() && valid;
    return valid;
}

bool FormGroup::isValid() const
{
    return std::all_of(m_rows.begin(), m_rows.end(), [](const FormModel *row) { return row->isValid(); });
}

void FormGroup::focusFirstInvalid()
{
    for (FormModel *row : std::as_const(m_rows)) {
        if (!row->isValid()) {
            row->validate();
            return;
        }
    }
}

QString FormGroup::countError(int minRows, const QString &label) const
{
    if (count() >= minRows)
        return {};
    return minRows == 1 ? QStringLiteral("Add at least one row under %1.").arg(label)
                        : QStringLiteral("Add at least %1 rows under %2.").arg(minRows).arg(label);
}

QCborArray FormGroup::values() const
{
    QCborArray rows;
    for (const FormModel *row : m_rows)
        rows.append(row->values());
    return rows;
}
