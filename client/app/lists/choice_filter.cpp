#include "lists/choice_filter.h"

#include <QCborMap>

bool ChoiceFilter::choose(const QString &value)
{
    if (m_chosen == value)
        return false;
    m_chosen = value;
    return true;
}

QCborArray ChoiceFilter::filters() const
{
    if (m_chosen.isEmpty())
        return {};
    return {QCborMap{{m_field, m_chosen}}};
}
