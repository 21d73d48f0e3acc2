#include "forms/fields/search_picker_model.h"

#include "forms/fields/form_field.h"
#include "forms/fields/search_picker.h"

SearchPickerModel::SearchPickerModel(QObject *parent) : QAbstractListModel(parent) {}

void SearchPickerModel::setField(FormField *field)
{
    if (m_field == field)
        return;
    if (m_field)
        m_field->disconnect(this);
    m_field = field;
    if (m_field) {
        connect(m_field, &FormField::searchChoicesChanged, this, &SearchPickerModel::refilter);
        connect(m_field, &FormField::valueChanged, this, &SearchPickerModel::markSelection);
    }
    refilter();
    emit fieldChanged();
}

void SearchPickerModel::setFilterText(const QString &text)
{
    if (m_filterText == text)
        return;
    m_filterText = text;
    refilter();
    emit filterTextChanged();
}

int SearchPickerModel::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : int(m_rows.size()); }

QVariant SearchPickerModel::data(const QModelIndex &index, int role) const
{
    if (!m_field || !checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const int choice = m_rows.at(index.row());
    if (overTexts()) {
        const QString &text = m_field->choices().at(choice);
        switch (role) {
        case MainValueRole: return text;
        case SubTextRole: return QString();
        case SelectedRole: return SearchPicker::searchCompareBasic(text, m_field->value());
        default: return {};
        }
    }
    const QVariantMap map = m_field->searchChoices().at(choice).toMap();
    switch (role) {
    case MainValueRole: return SearchPicker::searchDropBuilder(map);
    case SubTextRole: return map.value(QStringLiteral("subText")).toString();
    // Each row is checked against the value itself: looking the chosen choice up per row would
    // walk the whole list for every row drawn.
    case SelectedRole: return m_field->isChosen(map);
    default: return {};
    }
}

QHash<int, QByteArray> SearchPickerModel::roleNames() const
{
    return {{MainValueRole, "mainValue"}, {SubTextRole, "subText"}, {SelectedRole, "selected"}};
}

void SearchPickerModel::choose(int row)
{
    if (m_field && row >= 0 && row < m_rows.size())
        m_field->edit(valueOf(m_rows.at(row)));
}

bool SearchPickerModel::overTexts() const { return m_field->kind() == FormField::SearchText; }

int SearchPickerModel::choiceCount() const
{
    if (!m_field)
        return 0;
    return int(overTexts() ? m_field->choices().size() : m_field->searchChoices().size());
}

bool SearchPickerModel::matches(int choice) const
{
    return overTexts() ? SearchPicker::searchFilterBasic(m_field->choices().at(choice), m_filterText)
                       : SearchPicker::searchFilter(m_field->searchChoices().at(choice).toMap(), m_filterText);
}

QString SearchPickerModel::valueOf(int choice) const
{
    return overTexts() ? m_field->choices().at(choice)
                       : m_field->searchChoices().at(choice).toMap().value(QStringLiteral("id")).toString();
}

void SearchPickerModel::refilter()
{
    beginResetModel();
    m_rows.clear();
    for (int choice = 0, count = choiceCount(); choice < count; ++choice) {
        if (matches(choice))
            m_rows.append(choice);
    }
    endResetModel();
}

void SearchPickerModel::markSelection()
{
    if (!m_rows.isEmpty())
        emit dataChanged(index(0), index(int(m_rows.size()) - 1), {SelectedRole});
}
