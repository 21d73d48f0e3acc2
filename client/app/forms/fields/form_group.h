#pragma once

#include "forms/fields/form_field.h"

#include <QAbstractListModel>
#include <QCborArray>
#include <QList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

class FormModel;

// The rows of a repeatable group (the medicines of a prescription): each row is a small form of the
// same fields with their own checks. The user adds and removes rows; the group is saved as a list
// with one object per row. As a list model (one role, `rowForm`) it lets a view add and take away
// the view of one row without redrawing the others.
class FormGroup : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Groups belong to a form field")
    Q_PROPERTY(int count READ count NOTIFY rowsChanged)

public:
    FormGroup(QList<FormField::Definition> rowFields, QObject *parent = nullptr);

    int count() const { return int(m_rows.size()); }
    const QList<FormModel *> &rows() const { return m_rows; }
    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // A new last row; its fields start from `values` (by field name) or their own defaults.
    FormModel *addRow(const QVariantMap &values);
    // The add button: an empty row, whose first field then takes the focus.
    Q_INVOKABLE void addEmptyRow();
    Q_INVOKABLE void removeRow(int index);

    // Checks every row; true when all pass.
    bool validate();
    bool isValid() const;
    // The first invalid row moves the focus to its first invalid field.
    void focusFirstInvalid();
    // Why a group with fewer than `minRows` rows cannot be saved; empty when it has enough.
    QString countError(int minRows, const QString &label) const;
    QCborArray values() const;

signals:
    void rowsChanged();

private:
    const QList<FormField::Definition> m_rowFields;
    QList<FormModel *> m_rows;
};
