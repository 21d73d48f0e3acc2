/*
 * Builds a form's fields from their definitions, owns them as child objects, and validates them or
 * collects their values by name. Names should be unique: field returns the first match, while
 * values keeps the last.
 */
#include "form_model.h"

FormModel::FormModel(std::initializer_list<FormField::Definition> definitions, QObject *parent) : QObject(parent)
{
    for (const FormField::Definition &definition : definitions)
        m_fields.append(new FormField(definition, this));
}

QQmlListProperty<FormField> FormModel::fieldsProperty()
{
    return QQmlListProperty<FormField>(this, &m_fields);
}

FormField *FormModel::field(const QString &name) const
{
    for (FormField *field : m_fields) {
        if (field->name() == name)
            return field;
    }
    return nullptr;
}

bool FormModel::validate()
{
    int firstInvalid = -1;
    for (int i = 0; i < m_fields.size(); ++i) {
        // validate comes before the index test so that every field shows its error, not just the
        // first.
        if (!m_fields[i]->validate() && firstInvalid < 0)
            firstInvalid = i;
    }
    if (firstInvalid >= 0)
        emit focusRequested(firstInvalid);
    return firstInvalid < 0;
}

QJsonObject FormModel::values() const
{
    QJsonObject values;
    for (const FormField *field : m_fields)
        values.insert(field->name(), field->value());
    return values;
}
