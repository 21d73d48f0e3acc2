#include "forms/fields/form_model.h"

#include "forms/fields/form_group.h"

#include <algorithm>

FormModel::FormModel(const QList<FormField::Definition> &definitions, QObject *parent) : QObject(parent)
{
    for (const FormField::Definition &definition : definitions) {
        m_fields.append(new FormField(definition, this));
        if (m_cards.isEmpty() || !definition.card.isEmpty())
            m_cards.append(new FormCard(definition.card, int(m_fields.size()) - 1, this));
        m_cards.last()->append(m_fields.last());
    }
    for (FormField *dependent : std::as_const(m_fields)) {
        FormField *toggle = dependent->shownWhen().isEmpty() ? nullptr : field(dependent->shownWhen());
        if (!toggle)
            continue;
        auto follow = [dependent, toggle] { dependent->setShown(toggle->value() == QLatin1String("true")); };
        follow();
        connect(toggle, &FormField::valueChanged, dependent, follow);
    }
}

QQmlListProperty<FormField> FormModel::fieldsProperty() { return QQmlListProperty<FormField>(this, &m_fields); }

QQmlListProperty<FormCard> FormModel::cardsProperty() { return QQmlListProperty<FormCard>(this, &m_cards); }

FormField *FormModel::field(const QString &name) const
{
    for (FormField *field : m_fields) {
        if (field->name() == name)
            return field;
    }
    return nullptr;
}

bool FormModel::validateQuietly()
{
    bool valid = true;
    for (FormField *field : std::as_const(m_fields))
        valid = (!field->shown() || field->validate()) && valid;
    return valid;
}

bool FormModel::isValid() const
{
    return std::all_of(m_fields.begin(), m_fields.end(),
                       [](const FormField *field) { return !field->shown() || field->isValid(); });
}

bool FormModel::holdsInput() const
{
    return std::any_of(m_fields.begin(), m_fields.end(), [](const FormField *field) { return field->changed(); });
}

bool FormModel::validate()
{
    if (validateQuietly())
        return true;
    const auto invalid = std::find_if(m_fields.begin(), m_fields.end(),
                                      [](const FormField *field) { return field->shown() && !field->isValid(); });
    FormField *first = *invalid;
    // Rows that fail go first: the group's own message (too few rows) sits at its add button.
    if (first->group() && first->error().isEmpty())
        first->group()->focusFirstInvalid();
    else
        emit focusRequested(int(invalid - m_fields.begin()));
    return false;
}

QCborMap FormModel::values() const
{
    QCborMap values;
    for (const FormField *field : m_fields) {
        if (field->shown())
            values.insert(field->name(), field->jsonValue());
    }
    return values;
}
