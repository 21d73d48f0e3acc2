#pragma once

#include <QString>

class ListTab;

// A list's tab caption that counts its loaded rows: `prefix` + " @ " + rows + " Patients", set a
// moment after each page has arrived (the list is drawn first).
namespace CountCaption {

void follow(ListTab *tab, const QString &prefix);

} // namespace CountCaption
