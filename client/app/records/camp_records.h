/*
 * Declares three plain value records, each with a static field table, and the functions that turn
 * JSON bytes into them. A caller hands the raw text to one of these functions and gets back a
 * ReadResult typed for a single record (the configuration) or for a list (the other two).
 */
#pragma once

#include "records/record_reader.h"

// The camp's configuration (one active record per camp).
struct BusinessInfo
{
    QString id;
    QString businessName;
    QString countryCode;
    QString businessContact;
    QString businessEmail;
    QString ownerName;
    QString address;
    QString city;
    QString state;
    QString country;
    QString pinCode;
    // The initializers matter: without one, a qint64 or bool member of a default-constructed
    // record has no defined value, and comparing such records would be meaningless.
    qint64 smsLimit = 0;
    qint64 hallLimit = 0;
    QString newCampSeries;
    qint64 newCampStart = 0;
    QString line1;
    QString line2;
    QString welcomeNote;
    bool prescriberNameEditable = false;
    QString preferredLanguage;
    QString softVersion;
    qint64 status = 0;
    Timestamp createdAt;
    Timestamp updatedAt;

    static const FieldTable<BusinessInfo> &fields();
    // Compares every member, timestamps included, so two records that differ only in `updatedAt`
    // are unequal. A member added later joins the comparison by itself.
    bool operator==(const BusinessInfo &) const = default;
};

// How far a patient travelled, with the token number ranges for that distance.
struct DistanceCategory
{
    QString id;
    QString distanceCategory;
    qint64 limitFromNew = 0;
    qint64 limitToNew = 0;
    qint64 limitFromOld = 0;
    qint64 limitToOld = 0;
    qint64 status = 0;
    Timestamp createdAt;
    Timestamp updatedAt;

    static const FieldTable<DistanceCategory> &fields();
    bool operator==(const DistanceCategory &) const = default;
};

// One entry of the medicine catalogue; `valueType` names the list it belongs to.
struct MedicineInfo
{
    QString id;
    QString valueType;
    QString valueName;
    QString cabinDataAbbreviation;
    QString cabinDataHindi;
    QString cabinDataPunjabi;
    QString cabinDataEnglish;
    qint64 status = 0;
    Timestamp createdAt;
    Timestamp updatedAt;

    static const FieldTable<MedicineInfo> &fields();
    bool operator==(const MedicineInfo &) const = default;
};

ReadResult<BusinessInfo> businessInfoFromJson(QByteArrayView json);
ReadResult<QList<DistanceCategory>> distanceCategoryFromJson(QByteArrayView json);
ReadResult<QList<MedicineInfo>> medicineInfoFromJson(QByteArrayView json);
