/*
 * Describes how the camp's own record, its distance categories and its medicine entries are laid
 * out in JSON, and reads them from raw bytes. Each type's fields() pairs the JSON keys with the
 * members, and the functions at the end pass the bytes and a record name to the shared readers.
 * The tables are built on first use and then shared, so callers get a reference that stays valid
 * while the program runs.
 */
#include "records/camp_records.h"

using namespace Qt::StringLiterals;

const FieldTable<BusinessInfo> &BusinessInfo::fields()
{
    using R = BusinessInfo;
    // Each row binds a key to a member through a template argument. A misspelt member therefore
    // fails to compile, while a misspelt key does not. All rows use required(), so none is marked
    // as optional.
    static const FieldTable<R> table{
        required<R, &R::id>("_id"_L1),
        required<R, &R::businessName>("businessName"_L1),
        required<R, &R::countryCode>("countryCode"_L1),
        required<R, &R::businessContact>("businessContact"_L1),
        required<R, &R::businessEmail>("businessEmail"_L1),
        required<R, &R::ownerName>("ownerName"_L1),
        required<R, &R::address>("address"_L1),
        required<R, &R::city>("city"_L1),
        required<R, &R::state>("state"_L1),
        required<R, &R::country>("country"_L1),
        required<R, &R::pinCode>("pinCode"_L1),
        required<R, &R::smsLimit>("smsLimit"_L1),
        required<R, &R::hallLimit>("hallLimit"_L1),
        required<R, &R::newCampSeries>("newCampSeries"_L1),
        required<R, &R::newCampStart>("newCampStart"_L1),
        required<R, &R::line1>("line1"_L1),
        required<R, &R::line2>("line2"_L1),
        required<R, &R::welcomeNote>("welcomeNote"_L1),
        required<R, &R::prescriberNameEditable>("prescriberNameEditable"_L1),
        required<R, &R::preferredLanguage>("preferredLanguage"_L1),
        required<R, &R::softVersion>("softVersion"_L1),
        required<R, &R::status>("status"_L1),
        required<R, &R::createdAt>("createdAt"_L1),
        required<R, &R::updatedAt>("updatedAt"_L1),
    };
    return table;
}

const FieldTable<DistanceCategory> &DistanceCategory::fields()
{
    using R = DistanceCategory;
    // The limits form two from and to pairs, one for new and one for old. The keys match the
    // member names except for id, which is read from "_id".
    static const FieldTable<R> table{
        required<R, &R::id>("_id"_L1),
        required<R, &R::distanceCategory>("distanceCategory"_L1),
        required<R, &R::limitFromNew>("limitFromNew"_L1),
        required<R, &R::limitToNew>("limitToNew"_L1),
        required<R, &R::limitFromOld>("limitFromOld"_L1),
        required<R, &R::limitToOld>("limitToOld"_L1),
        required<R, &R::status>("status"_L1),
        required<R, &R::createdAt>("createdAt"_L1),
        required<R, &R::updatedAt>("updatedAt"_L1),
    };
    return table;
}

const FieldTable<MedicineInfo> &MedicineInfo::fields()
{
    using R = MedicineInfo;
    // The Hindi, Punjabi and English texts are separate required fields, so an entry is expected
    // to carry all three.
    static const FieldTable<R> table{
        required<R, &R::id>("_id"_L1),
        required<R, &R::valueType>("valueType"_L1),
        required<R, &R::valueName>("valueName"_L1),
        required<R, &R::cabinDataAbbreviation>("cabinDataAbbreviation"_L1),
        required<R, &R::cabinDataHindi>("cabinDataHindi"_L1),
        required<R, &R::cabinDataPunjabi>("cabinDataPunjabi"_L1),
        required<R, &R::cabinDataEnglish>("cabinDataEnglish"_L1),
        required<R, &R::status>("status"_L1),
        required<R, &R::createdAt>("createdAt"_L1),
        required<R, &R::updatedAt>("updatedAt"_L1),
    };
    return table;
}

ReadResult<BusinessInfo> businessInfoFromJson(QByteArrayView json)
{
    // The name is plain text beside the template argument, so the two have to be kept alike by
    // hand.
    return readRecord<BusinessInfo>(json, "BusinessInfo"_L1);
}

ReadResult<QList<DistanceCategory>> distanceCategoryFromJson(QByteArrayView json)
{
    // Reads a list of records, unlike the single business record above.
    return readRecordList<DistanceCategory>(json, "DistanceCategory"_L1);
}

ReadResult<QList<MedicineInfo>> medicineInfoFromJson(QByteArrayView json)
{
    return readRecordList<MedicineInfo>(json, "MedicineInfo"_L1);
}
