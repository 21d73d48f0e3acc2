#pragma once

#include <QString>
#include <QVariantMap>

// How a searchable picker matches, compares and shows its choices. A choice is a map
// {id, searchValue, mainValue, subText}; an empty map stands for "nothing chosen". Pickers over
// plain texts use the *Basic forms.
namespace SearchPicker {

// The choice's searchValue (already lower case) contains what was typed, in lower case.
bool searchFilter(const QVariantMap &choice, const QString &typed);
// The same choice: equal ids. Nothing chosen equals only nothing chosen.
bool searchCompare(const QVariantMap &a, const QVariantMap &b);
// The text a field shows for its choice: the mainValue, empty when nothing is chosen.
QString searchDropBuilder(const QVariantMap &choice);

bool searchFilterBasic(const QString &text, const QString &typed);
bool searchCompareBasic(const QString &a, const QString &b);

} // namespace SearchPicker
