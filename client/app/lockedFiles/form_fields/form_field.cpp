/*
 * Holds one form field's value and keeps its error, suggestions and shown text in step with it.
 * Typed text passes through edit, which filters, stores and then validates it, while setValue
 * stores without checking. For a SearchChoice field the value is a choice's id, and the text shown
 * is looked up from the choices.
 */
#include "form_field.h"

#include "search_picker.h"

#include <QDate>

namespace {

// Keeps ASCII digits only, so digits of other scripts are dropped too: "+91 98-76" becomes
// "919876".
QString digitsOf(const QString &text)
{
    QString digits;
    for (const QChar c : text) {
        if (c >= u'0' && c <= u'9')
            digits.append(c);
    }
    return digits;
}

// Raises the first letter of each word and leaves the rest as typed: "ram kuMAR" becomes "Ram
// KuMAR".
QString wordsCapitalised(QString text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (i == 0 || text.at(i - 1).isSpace())
            text[i] = text.at(i).toUpper();
    }
    return text;
}

} // namespace

// The value is read from m_definition, not from the parameter, which has been moved from by then;
// m_definition must therefore stay declared before m_value.
FormField::FormField(Definition definition, QObject *parent)
    : QObject(parent), m_definition(std::move(definition)), m_value(m_definition.value)
{
}

bool FormField::isValid() const { return firstError().isEmpty(); }

void FormField::setValue(const QString &value)
{
    if (m_value == value)
        return;
    m_value = value;
    emit valueChanged();
    emit shownTextChanged();
}

void FormField::edit(const QString &text)
{
    QString filtered = m_definition.digitsOnly ? digitsOf(text) : text;
    if (m_definition.capitalizeWords)
        filtered = wordsCapitalised(filtered);
    // The view shows what was typed; when the filter took something away it must show the value
    // again even though the value itself did not change.
    if (filtered == m_value && filtered != text)
        emit valueChanged();
    // Stored before validate, because the checks read m_value.
    setValue(filtered);
    validate();
}

void FormField::setLabel(const QString &label)
{
    if (m_definition.label == label)
        return;
    m_definition.label = label;
    emit labelChanged();
}

void FormField::setSuggestions(const QStringList &suggestions)
{
    if (m_suggestions == suggestions)
        return;
    m_suggestions = suggestions;
    emit suggestionsChanged();
}

void FormField::setSearchChoices(const QVariantList &choices)
{
    if (m_definition.searchChoices == choices)
        return;
    m_definition.searchChoices = choices;
    emit searchChoicesChanged();
    // The value stays, but the choice it points to may have appeared, gone or been renamed.
    emit shownTextChanged();
}

bool FormField::isChosen(const QVariantMap &choice) const
{
    return m_definition.kind == SearchChoice && !m_value.isEmpty()
           && SearchPicker::searchCompare(choice, {{QStringLiteral("id"), m_value}});
}

QVariantMap FormField::chosenChoice() const
{
    for (const QVariant &choice : m_definition.searchChoices) {
        if (QVariantMap map = choice.toMap(); isChosen(map))
            return map;
    }
    return {};
}

QString FormField::shownText() const
{
    return m_definition.kind == SearchChoice ? SearchPicker::searchDropBuilder(chosenChoice()) : m_value;
}

// Stores 1 January of the birth year: 30 entered in 2024 gives "1994-01-01". Text that is no whole
// number, or a negative one, changes nothing and returns false. True means the date was stored,
// not that it passed the checks.
bool FormField::applyManualAge(const QString &years)
{
    bool number = false;
    const int age = years.toInt(&number);
    if (!number || age < 0)
        return false;
    edit(QDate(QDate::currentDate().year() - age, 1, 1).toString(QStringLiteral("yyyy-MM-dd")));
    return true;
}

bool FormField::validate()
{
    setError(firstError());
    return m_error.isEmpty();
}

// Validators run in list order and the first message wins, so their order decides what the user
// sees.
QString FormField::firstError() const
{
    for (const FormValidators::Validator &check : m_definition.validators) {
        if (QString message = check(m_value); !message.isEmpty())
            return message;
    }
    return {};
}

void FormField::setError(const QString &error)
{
    if (m_error == error)
        return;
    m_error = error;
    emit errorChanged();
}
