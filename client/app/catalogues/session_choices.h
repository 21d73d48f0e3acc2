#pragma once

#include "records/camp_records.h"
#include "records/patient_records.h"
#include "records/staff_records.h"

#include <QVariantList>
#include <QVariantMap>

// The choice lists of the forms: fixed ones, and those made from the camp's catalogues.
// A searchable choice is {id, searchValue, mainValue, subText} (searchValue is what the picker
// filters on, in lower case); a dropdown item is {value, label}.
namespace SessionChoices {

QVariantMap searchable(const QString &id, const QString &searchValue, const QString &mainValue,
                       const QString &subText = {});
QVariantMap item(const QString &value, const QString &label);

QVariantMap doctorChoice(const Doctor &doctor);
QVariantMap prescriberChoice(const Prescriber &prescriber);
// A medicine as a searchable choice: found by its name or its abbreviation.
QVariantMap medicineChoice(const MedicineInfo &medicine);
QVariantMap medicineItem(const MedicineInfo &medicine);

// Fixed lists, each item's value equal to its label.
const QVariantList &stateChoices();
const QVariantList &favourOfChoices();
const QVariantList &languageChoices();
const QVariantList &medicineTypeChoices();
const QStringList &stateNames();

} // namespace SessionChoices
