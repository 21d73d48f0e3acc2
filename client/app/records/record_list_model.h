#pragma once

#include "records/record_fields.h"

#include <QAbstractListModel>
#include <QtQml/qqmlregistration.h>

#include <algorithm>
#include <memory>

// The rows a RecordListModel shows, kept as typed records; the model reads them through the
// record's field table.
class RecordRows
{
public:
    virtual ~RecordRows() = default;
    virtual int count() const = 0;
    virtual QList<QLatin1StringView> names() const = 0;
    virtual QVariant field(int row, int fieldIndex) const = 0;
    virtual QVariantMap row(int row) const = 0;
    virtual void clear() = 0;
};

template <Record R>
class TypedRecordRows final : public RecordRows
{
public:
    QList<R> records;

    int count() const override { return int(records.size()); }
    QList<QLatin1StringView> names() const override
    {
        QList<QLatin1StringView> names;
        for (const Field<R> &field : R::fields())
            names.append(field.name);
        return names;
    }
    QVariant field(int row, int fieldIndex) const override { return R::fields()[fieldIndex].toVariant(records[row]); }
    QVariantMap row(int row) const override { return toVariantMap(records[row]); }
    void clear() override { records.clear(); }
};

// A list of records of one type for QML views. Each field is a role named like the member
// (`model.patientName`, `model.id`), and the role "record" holds the whole row as a map. Pages are
// appended below the rows already shown, without resetting the view. Rows are converted only
// when a view asks for them, so a long list costs nothing until it is drawn.
class RecordListModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Rows belong to their list")
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    enum { RecordRole = Qt::UserRole };

    template <Record R>
    static RecordListModel *of(QObject *parent = nullptr)
    {
        return new RecordListModel(std::make_unique<TypedRecordRows<R>>(), parent);
    }

    // Replaces every row.
    template <Record R>
    void setRecords(QList<R> records)
    {
        beginResetModel();
        typed<R>().records = std::move(records);
        endResetModel();
        emit countChanged();
    }

    // Replaces every row in place: rows that stay are changed, the rest inserted or removed at the
    // end, so a view keeps its scroll position.
    template <Record R>
    void replaceRecords(const QList<R> &records)
    {
        QList<R> &rows = typed<R>().records;
        const int common = int(std::min(rows.size(), records.size()));
        for (int row = 0; row < common; ++row)
            rows[row] = records[row];
        if (common > 0)
            emit dataChanged(index(0), index(common - 1));
        if (records.size() > rows.size()) {
            beginInsertRows({}, common, int(records.size()) - 1);
            rows.append(records.mid(common));
            endInsertRows();
        } else if (records.size() < rows.size()) {
            beginRemoveRows({}, common, int(rows.size()) - 1);
            rows.resize(common);
            endRemoveRows();
        }
        emit countChanged();
    }

    // Adds a page of rows after the last one.
    template <Record R>
    void appendRecords(const QList<R> &records)
    {
        if (records.isEmpty())
            return;
        const int first = count();
        beginInsertRows({}, first, first + int(records.size()) - 1);
        typed<R>().records.append(records);
        endInsertRows();
        emit countChanged();
    }

    template <Record R>
    const QList<R> &records() const
    {
        return typed<R>().records;
    }

    void clear();
    int count() const { return m_rows->count(); }
    Q_INVOKABLE QVariantMap get(int row) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void countChanged();

private:
    RecordListModel(std::unique_ptr<RecordRows> rows, QObject *parent);

    template <Record R>
    TypedRecordRows<R> &typed() const
    {
        auto *rows = dynamic_cast<TypedRecordRows<R> *>(m_rows.get());
        if (!rows)
            qFatal("RecordListModel: the list holds another record type");
        return *rows;
    }

    std::unique_ptr<RecordRows> m_rows;
    const QList<QLatin1StringView> m_names; // field names, in role order
};
