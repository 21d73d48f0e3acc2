/*
 * Fills two list tabs and their entry forms, and keeps the shared catalogues in step with the
 * second one. onInit adds the tabs with queries limited to records of status 1, and onReady then
 * picks a value type through filterHelper, which starts the first tab's load. The chosen type
 * lives in m_valueType, and leadingFilters turns it into that tab's filter. Tab numbers passed to
 * the overrides count from 0, so tab 0 is the one tab1() returns.
 */
#include "screens/medicineDistance/medicine_distance_controller.h"

#include "records/camp_records.h"

namespace {

QString text(const char *latin) { return QString::fromLatin1(latin); }

QCborMap baseQuery(const char *model, const char *sort, int limit, const char *message)
{
    return {{text("useModel"), text(model)},
            {text("useWhere"), QCborMap{{text("status"), 1}}},
            {text("useSort"), text(sort)},
            {text("useLimit"), limit},
            {text("useMessage"), text(message)}};
}

// An empty record means a new entry and leaves the box blank. For an existing record, a missing or
// non-numeric limit reads as 0 through toLongLong, so the box shows "0" and not a blank.
FormField::Definition limitField(const char *name, const char *label, const QVariantMap &record)
{
    return {.name = text(name),
            .label = text(label),
            .keyboard = FormField::Number,
            .digitsOnly = true,
            .value = record.isEmpty() ? QString() : QString::number(record.value(text(name)).toLongLong()),
            .validators = {FormValidators::numeric()},
            .parts = 4};
}

FormField::Definition wordsField(const char *name, const char *label, const QVariantMap &record, int parts)
{
    return {.name = text(name),
            .label = text(label),
            .capitalizeWords = true,
            .value = record.value(text(name)).toString(),
            .parts = parts};
}

} // namespace

MedicineDistanceController::MedicineDistanceController(QObject *parent) : FormListController({}, parent)
{
    // Tab 1 holds the distance categories, so storing one refreshes the catalogues. Storing a
    // medicine value on tab 0 does not.
    connect(this, &FormListController::formStored, this, [this](int tab) {
        if (tab == 1)
            refreshCatalogues();
    });
}

QStringList MedicineDistanceController::valueTypes()
{
    // The same list, in this order, serves the filter, the form's choices and
    // chosenValueTypeIndex, so moving an entry moves its index too.
    return {text("CABIN MEDICINE"), text("CABIN POSOLOGY"), text("SACHIT POSOLOGY"), text("VIAL REPETITION")};
}

void MedicineDistanceController::onInit()
{
    addTab<MedicineInfo>(text("Medicine Info"), baseQuery("MedicineInfo", "valueName", 100, "Medicine Info"), 100,
                         QLatin1StringView("MedicineInfo"));
    addTab<DistanceCategory>(text("Distance Category"),
                             baseQuery("DistanceCategory", "distanceCategory", 1000, "Distance Category"), 1000,
                             QLatin1StringView("DistanceCategory"));
}

void MedicineDistanceController::onReady() { filterHelper(text("CABIN MEDICINE")); }

void MedicineDistanceController::filterHelper(const QString &valueType)
{
    // Choosing "VIAL REPETITION", for example, gives the title "Medicine Info @ VIAL REPETITION".
    // The signal depends on what choose returns, while the title and the reload happen on each
    // call.
    tab1()->setTitle(text("Medicine Info @ ") + valueType);
    if (m_valueType.choose(valueType))
        emit chosenValueTypeChanged();
    // A new filter supersedes a page still loading: the list never shows another type's values.
    tab1()->reload();
}

QStringList MedicineDistanceController::searchFields(int tab) const
{
    if (tab == 0)
        return {text("valueName"), text("cabinDataAbbreviation")};
    return {text("distanceCategory")};
}

// The chosen value type leads the filters, before the search.
QCborArray MedicineDistanceController::leadingFilters(int tab) const
{
    return tab == 0 ? m_valueType.filters() : QCborArray();
}

FormModel *MedicineDistanceController::buildForm(int tab, const QVariantMap &record)
{
    if (tab == 0) {
        return new FormModel({
            {.name = text("valueType"),
             .label = text("Value Type"),
             .kind = FormField::Choice,
             .choices = valueTypes(),
             .value = record.value(text("valueType")).toString(),
             .validators = {FormValidators::required()},
             .parts = 2},
            {.name = text("valueName"),
             .label = text("Value Name"),
             .hint = text("-"),
             .capitalizeWords = true,
             .value = record.value(text("valueName")).toString(),
             .validators = {FormValidators::required()},
             .parts = 2},
            wordsField("cabinDataAbbreviation", "Abbreviation", record, 2),
            wordsField("cabinDataHindi", "Hindi Description", record, 2),
            wordsField("cabinDataPunjabi", "Punjabi Description", record, 2),
            wordsField("cabinDataEnglish", "English Description", record, 2),
        });
    }
    // Opening an existing category marks the catalogues stale as soon as its form is built, before
    // anything is stored. A new entry skips this and relies on the refresh after its save.
    if (!record.isEmpty())
        markCataloguesStale();
    return new FormModel({
        {.name = text("distanceCategory"),
         .label = text("Distance Category"),
         .hint = text("Far Away/Local"),
         .capitalizeWords = true,
         .value = record.value(text("distanceCategory")).toString(),
         .validators = {FormValidators::required()},
         .parts = 1},
        limitField("limitFromNew", "New Limit From", record),
        limitField("limitToNew", "New Limit Till", record),
        limitField("limitFromOld", "Old Limit From", record),
        limitField("limitToOld", "Old Limit Till", record),
    });
}
