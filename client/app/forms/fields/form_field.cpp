/*
 * Holds one form field's value, filters and checks what is typed, and converts it for saving.
 * Typed text and picked suggestions meet in store(), which filters, sets the value and validates;
 * setValue() alone neither filters nor checks. A group field keeps its data in its FormGroup
 * instead of the text value, so checking, change detection and saving branch on the group. The
 * setters stay silent when nothing changes.
 */
#include "forms/fields/form_field.h"

#include "forms/fields/form_group.h"
#include "forms/fields/form_model.h"
#include "forms/fields/search_picker.h"

#include <QDate>

#include <algorithm>

namespace {

// Takes ASCII digits only: "12a-3" gives "123", and digits of other scripts are dropped.
QString digitsOf(const QString &text)
{
    QString digits;
    for (const QChar c : text) {
        if (c >= u'0' && c <= u'9')
            digits.append(c);
    }
    return digits;
}

// Raises the first letter of each word and leaves the others as typed: "new yORK" gives "New
// YORK".
QString wordsCapitalised(QString text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (i == 0 || text.at(i - 1).isSpace())
            text[i] = text.at(i).toUpper();
    }
    return text;
}

} // namespace

// The value is read from m_definition, not from the moved-from parameter, so m_definition has to
// stay declared before m_value.
FormField::FormField(Definition definition, QObject *parent)
    : QObject(parent), m_definition(std::move(definition)), m_value(m_definition.value)
{
    if (m_definition.kind != Group)
        return;
    m_group = new FormGroup(QList<Definition>(m_definition.rowFields.begin(), m_definition.rowFields.end()), this);
    for (const QVariant &row : std::as_const(m_definition.rows))
        m_group->addRow(row.toMap());
    // A shown "too few rows" message goes as soon as a row is added.
    connect(m_group, &FormGroup::rowsChanged, this, [this] {
        if (!m_error.isEmpty())
            setError(firstError());
    });
}

void FormField::setShown(bool shown)
{
    if (m_shown == shown)
        return;
    m_shown = shown;
    emit shownChanged();
}

// Leaves the shown message as it is, unlike validate().
bool FormField::isValid() const { return firstError().isEmpty() && (!m_group || m_group->isValid()); }

QCborValue FormField::jsonValue() const
{
    if (m_group)
        return m_group->values();
    if (m_definition.kind == Switch || m_definition.kind == Check)
        return m_value == QLatin1String("true");
    if (m_definition.holds == Holds::Number) {
        bool number = false;
        const double parsed = m_value.trimmed().toDouble(&number);
        // Text that is no number, an empty one included, is saved as null.
        if (!number)
            return QCborValue::Null;
        // A whole number is saved as an integer: "12.0" gives 12, while "2.5" stays 2.5.
        return parsed == double(qint64(parsed)) ? QCborValue(qint64(parsed)) : QCborValue(parsed);
    }
    return m_value;
}

bool FormField::changed() const
{
    if (!m_group)
        return m_value != m_definition.value;
    const QList<FormModel *> &rows = m_group->rows();
    // The row count alone would miss a row edited in place, so the rows are asked too.
    return rows.size() != m_definition.rows.size() ||
        std::any_of(rows.begin(), rows.end(), [](const FormModel *row) { return row->holdsInput(); });
}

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
    store(text);
    emit textEdited();
}

void FormField::choose(const QString &suggestion)
{
    store(suggestion);
    setSuggestions({});
}

// With digitsOnly and a value of "12", typing "12a" filters back to "12"; setValue() then sees no
// change, so the signal that resets the input is emitted here.
void FormField::store(const QString &text)
{
    QString filtered = m_definition.digitsOnly ? digitsOf(text) : text;
    if (m_definition.capitalizeWords)
        filtered = wordsCapitalised(filtered);
    // The view shows what was typed; when the filter took something away it must show the value
    // again even though the value itself did not change.
    if (filtered == m_value && filtered != text)
        emit valueChanged();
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
    // A choice's caption comes from the catalogue, so the shown text can change while the value
    // stays.
    emit shownTextChanged();
}

bool FormField::isChosen(const QVariantMap &choice) const
{
    return m_definition.kind == SearchChoice && !m_value.isEmpty() &&
        SearchPicker::searchCompare(choice, {{QStringLiteral("id"), m_value}});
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

QString FormField::manualAgeError(const QString &years)
{
    static const FormValidators::Validator age = FormValidators::wholeNumberBetween(0, 120, QStringLiteral("Age"));
    return age(years);
}

bool FormField::applyManualAge(const QString &years)
{
    if (!manualAgeError(years).isEmpty())
        return false;
    // In 2025 an age of "30" gives "1995-01-01"; going through edit() also checks the date and
    // emits textEdited.
    edit(QDate(QDate::currentDate().year() - years.trimmed().toInt(), 1, 1).toString(QStringLiteral("yyyy-MM-dd")));
    return true;
}

bool FormField::validate()
{
    // Runs before the count check and whatever its outcome, so the rows are checked even when
    // there are too few of them.
    const bool rowsValid = !m_group || m_group->validate();
    setError(firstError());
    return rowsValid && m_error.isEmpty();
}

QString FormField::firstError() const
{
    // A group is judged here by its row count; the definition's validators apply to the text value
    // of the other kinds.
    if (m_group)
        return m_group->countError(m_definition.minRows, m_definition.label);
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
