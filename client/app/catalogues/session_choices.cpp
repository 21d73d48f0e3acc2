/*
 * Builds the maps that the forms' pickers and dropdowns read. Record-based choices carry the
 * record's id and are made anew on each call, while the fixed lists are built from plain texts
 * through itemsOf on first use and then kept for the rest of the run. The functions share no other
 * state and can be called in any order.
 */
#include "catalogues/session_choices.h"

namespace SessionChoices {
namespace {

// Uses each text as both value and label, and keeps the order of the input.
QVariantList itemsOf(const QStringList &texts)
{
    QVariantList items;
    for (const QString &text : texts)
        items.append(item(text, text));
    return items;
}

} // namespace

// The caller must pass searchValue already in lower case; nothing is converted here.
QVariantMap searchable(const QString &id, const QString &searchValue, const QString &mainValue, const QString &subText)
{
    return {{QStringLiteral("id"), id},
            {QStringLiteral("searchValue"), searchValue},
            {QStringLiteral("mainValue"), mainValue},
            {QStringLiteral("subText"), subText}};
}

QVariantMap item(const QString &value, const QString &label)
{
    return {{QStringLiteral("value"), value}, {QStringLiteral("label"), label}};
}

// Leaves subText at its empty default, as prescriberChoice does; only medicines fill it.
QVariantMap doctorChoice(const Doctor &doctor)
{
    return searchable(doctor.id, doctor.doctorName.toLower(), doctor.doctorName);
}

QVariantMap prescriberChoice(const Prescriber &prescriber)
{
    return searchable(prescriber.id, prescriber.prescriberName.toLower(), prescriber.prescriberName);
}

// Name and abbreviation are joined without a separator for searching: "Sample" with "SMP" gives
// "samplesmp". The shown mainValue and subText keep their original case.
QVariantMap medicineChoice(const MedicineInfo &medicine)
{
    return searchable(medicine.id, medicine.valueName.toLower() + medicine.cabinDataAbbreviation.toLower(),
                      medicine.valueName, medicine.cabinDataAbbreviation);
}

// Here the value is the record's id and the label its name, unlike the fixed lists, where both are
// the same text.
QVariantMap medicineItem(const MedicineInfo &medicine) { return item(medicine.id, medicine.valueName); }

// A function-local static is initialised once, on the first call, and lives until the program
// ends, so the returned reference stays valid. The order written here is the order of
// stateChoices.
const QStringList &stateNames()
{
    static const QStringList names{
        QStringLiteral("Andaman and Nicobar Islands"),
        QStringLiteral("Andhra Pradesh"),
        QStringLiteral("Arunachal Pradesh"),
        QStringLiteral("Assam"),
        QStringLiteral("Bihar"),
        QStringLiteral("Chandigarh"),
        QStringLiteral("Chhattisgarh"),
        QStringLiteral("Dadra and Nagar Haveli"),
        QStringLiteral("Daman and Diu"),
        QStringLiteral("Delhi"),
        QStringLiteral("Goa"),
        QStringLiteral("Gujarat"),
        QStringLiteral("Haryana"),
        QStringLiteral("Himachal Pradesh"),
        QStringLiteral("Jammu"),
        QStringLiteral("Jharkhand"),
        QStringLiteral("Karnataka"),
        QStringLiteral("Kashmir"),
        QStringLiteral("Kerala"),
        QStringLiteral("Ladakh"),
        QStringLiteral("Lakshadweep"),
        QStringLiteral("Madhya Pradesh"),
        QStringLiteral("Maharashtra"),
        QStringLiteral("Manipur"),
        QStringLiteral("Meghalaya"),
        QStringLiteral("Mizoram"),
        QStringLiteral("Nagaland"),
        QStringLiteral("Odisha"),
        QStringLiteral("Puducherry"),
        QStringLiteral("Punjab"),
        QStringLiteral("Rajasthan"),
        QStringLiteral("Sikkim"),
        QStringLiteral("Tamil Nadu"),
        QStringLiteral("Telangana"),
        QStringLiteral("Tripura"),
        QStringLiteral("Uttarakhand"),
        QStringLiteral("Uttar Pradesh"),
        QStringLiteral("West Bengal"),
    };
    return names;
}

// Derived from stateNames, so a state added there appears here without further change.
const QVariantList &stateChoices()
{
    static const QVariantList items = itemsOf(stateNames());
    return items;
}

const QVariantList &favourOfChoices()
{
    static const QVariantList items = itemsOf({QStringLiteral("S/O"), QStringLiteral("D/O"), QStringLiteral("W/O")});
    return items;
}

const QVariantList &languageChoices()
{
    static const QVariantList items =
        itemsOf({QStringLiteral("HINDI"), QStringLiteral("PUNJABI"), QStringLiteral("ENGLISH")});
    return items;
}

// These four texts are the same ones Catalogues::setMedicines compares valueType with. Change a
// spelling in both places, or medicines of that type no longer reach their choice list.
const QVariantList &medicineTypeChoices()
{
    static const QVariantList items = itemsOf({QStringLiteral("CABIN MEDICINE"), QStringLiteral("CABIN POSOLOGY"),
                                               QStringLiteral("SACHIT POSOLOGY"), QStringLiteral("VIAL REPETITION")});
    return items;
}

} // namespace SessionChoices
