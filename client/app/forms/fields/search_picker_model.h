#pragma once

#include <QAbstractListModel>
#include <QList>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

class FormField;

// The rows of a searchable field's open picker: the field's choices that match `filterText`, each
// with the text to show, its second line and whether it is the field's value. Choosing a row edits
// the field, so the choice is checked like typing.
class SearchPickerModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(FormField *field READ field WRITE setField NOTIFY fieldChanged)
    Q_PROPERTY(QString filterText READ filterText WRITE setFilterText NOTIFY filterTextChanged)

public:
    enum Role { MainValueRole = Qt::UserRole + 1, SubTextRole, SelectedRole };

    explicit SearchPickerModel(QObject *parent = nullptr);

    FormField *field() const { return m_field; }
    void setField(FormField *field);
    const QString &filterText() const { return m_filterText; }
    void setFilterText(const QString &text);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // The field takes the choice shown in `row`.
    Q_INVOKABLE void choose(int row);

signals:
    void fieldChanged();
    void filterTextChanged();

private:
    bool overTexts() const;
    int choiceCount() const;
    bool matches(int choice) const;
    // The value the field takes for the choice at `choice` in its list.
    QString valueOf(int choice) const;
    void refilter();
    void markSelection();

    QPointer<FormField> m_field;
    QString m_filterText;
    QList<int> m_rows; // positions in the field's list of the choices shown
};
