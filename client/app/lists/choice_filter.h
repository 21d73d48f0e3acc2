#pragma once

#include <QCborArray>
#include <QString>

// One choice narrowing a list: the value one field must have, or nothing chosen for every row.
// A screen keeps one for each drawer of choices and leads its list's filters with it.
class ChoiceFilter
{
public:
    explicit ChoiceFilter(QString field) : m_field(std::move(field)) {}

    const QString &chosen() const { return m_chosen; }
    // Chooses `value` (empty for all); true when the choice changed.
    bool choose(const QString &value);
    // {field: chosen} while a value is chosen; nothing otherwise.
    QCborArray filters() const;

private:
    QString m_field;
    QString m_chosen;
};
