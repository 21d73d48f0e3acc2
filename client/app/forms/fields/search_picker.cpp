#include "forms/fields/search_picker.h"

namespace SearchPicker {

bool searchFilter(const QVariantMap &choice, const QString &typed)
{
    return choice.value(QStringLiteral("searchValue")).toString().contains(typed.toLower());
}

bool searchCompare(const QVariantMap &a, const QVariantMap &b)
{
    if (a.isEmpty() || b.isEmpty())
        return a.isEmpty() && b.isEmpty();
    return a.value(QStringLiteral("id")).toString() == b.value(QStringLiteral("id")).toString();
}

QString searchDropBuilder(const QVariantMap &choice) { return choice.value(QStringLiteral("mainValue")).toString(); }

bool searchFilterBasic(const QString &text, const QString &typed) { return text.toLower().contains(typed.toLower()); }

bool searchCompareBasic(const QString &a, const QString &b) { return a == b; }

} // namespace SearchPicker
