/*
 * Builds sample records as QCborMap values, which keep their keys in the order of insertion, so
 * the order of the lines in each function is the order of the JSON text. Larger records are put
 * together from smaller ones: a patient holds a distance category, a doctor and a prescriber, who
 * in turn holds a staff account and its access level. edited() and removed() both follow a dotted
 * path through changed() and return an altered copy. json() and jsonList() turn the result into
 * text.
 */
#include "records_fixtures.h"

#include "records/json_writer.h"

#include <QStringList>

namespace RecordFixtures {

namespace {

// The two times differ, and `updated` has a fraction that is not zero, so swapped timestamps or
// lost milliseconds show up in the text.
const QString created = QStringLiteral("2024-03-05T10:19:12.000Z");
const QString updated = QStringLiteral("2024-03-06T08:00:00.250Z");
// The Unix epoch stands for a time that has not come: patient() uses it for the video and the
// print, next to a video token of 0 and an empty print batch.
const QString notYet = QStringLiteral("1970-01-01T00:00:00.000Z");

QCborMap object(std::initializer_list<std::pair<QString, QCborValue>> members)
{
    QCborMap map;
    for (const auto &[key, value] : members)
        map.insert(key, value);
    return map;
}

// Takes the map by value, so the caller's copy stays as it was. A key the map already has gets the
// new value but keeps its old place; only new keys go to the end.
QCborMap withTail(QCborMap map, std::initializer_list<std::pair<QString, QCborValue>> members)
{
    for (const auto &[key, value] : members)
        map.insert(key, value);
    return map;
}

// For `prescribedBy.cabinNumber.otp` this calls itself twice, applies `change` to `otp` in the
// innermost map, then puts each changed map back under its key on the way out. Putting it back is
// needed because toMap() returns a copy. A missing key on the way counts as an empty map and is
// created. `keys` must not be empty, which split() ensures even for an empty path.
QCborMap changed(QCborMap object, QStringList keys, const std::function<void(QCborMap &, const QString &)> &change)
{
    const QString key = keys.takeFirst();
    if (keys.isEmpty())
        change(object, key);
    else
        object.insert(key, changed(object.value(key).toMap(), keys, change));
    return object;
}

} // namespace

QCborMap distanceCategory()
{
    return object({{"_id", "6346e5cecd81c6d6951d3c1b"},
                   {"distanceCategory", "Above 100 KM"},
                   {"limitFromNew", 1},
                   {"limitToNew", 300},
                   {"limitFromOld", 301},
                   {"limitToOld", 600},
                   {"status", 1},
                   {"createdAt", created},
                   {"updatedAt", updated}});
}

// Only `valueType` varies: the four medicines inside a prescription share one id and one name. The
// Hindi and Punjabi names bring text outside ASCII into the round trip.
QCborMap medicine(const QString &valueType)
{
    return object({{"_id", "65a000000000000000000001"},
                   {"valueType", valueType},
                   {"valueName", "Arnica"},
                   {"cabinDataAbbreviation", "ARN"},
                   {"cabinDataHindi", "अर्निका"},
                   {"cabinDataPunjabi", "ਆਰਨਿਕਾ"},
                   {"cabinDataEnglish", "Arnica"},
                   {"status", 1},
                   {"createdAt", created},
                   {"updatedAt", updated}});
}

// Numbers written as text (`countryCode`, `pinCode`) stand beside real integers (`smsLimit`,
// `hallLimit`), so a reader that mixes up the two changes the output.
QCborMap businessInfo()
{
    return object({{"_id", "65b000000000000000000001"},
                   {"businessName", "Free Camp"},
                   {"countryCode", "91"},
                   {"businessContact", "9876543210"},
                   {"businessEmail", "camp@example.org"},
                   {"ownerName", "Trust"},
                   {"address", "Hall 1"},
                   {"city", "Ludhiana"},
                   {"state", "Punjab"},
                   {"country", "India"},
                   {"pinCode", "141001"},
                   {"smsLimit", 0},
                   {"hallLimit", 30},
                   {"newCampSeries", "C7"},
                   {"newCampStart", 1},
                   {"line1", ""},
                   {"line2", ""},
                   {"welcomeNote", "Welcome"},
                   {"prescriberNameEditable", false},
                   {"preferredLanguage", "PUNJABI"},
                   {"softVersion", "1.0.0"},
                   {"status", 1},
                   {"createdAt", created},
                   {"updatedAt", updated}});
}

// `notify1` holds the number 2 among switches that are true or false, so a reader that takes every
// control for a boolean loses it.
QCborMap accessLevel()
{
    return object({{"_id", "65c000000000000000000001"},
                   {"accessName", "Cabin"},
                   {"pageControls", object({{"home", true}, {"caseAllocation", false}})},
                   {"activityControls", object({{"add_data", true}, {"notify1", 2}})},
                   {"status", 3},
                   {"createdAt", created},
                   {"updatedAt", updated}});
}

// The timestamps are added last, in a separate step, because `loginToken` has its place between
// `status` and `createdAt`. `otp` is present with a null value, which is not the same text as a
// missing key.
QCborMap staff(bool withLogins)
{
    QCborMap map = object({{"_id", "65d000000000000000000001"},
                           {"staffName", "Cabin 2"},
                           {"staffContact", "5002"},
                           {"staffPassword", ""},
                           {"profileImage", "staff.png"},
                           {"accessLevel", accessLevel()},
                           {"otp", QCborValue(nullptr)},
                           {"status", 1}});
    if (withLogins)
        map.insert(QStringLiteral("loginToken"), QCborArray{});
    return withTail(map, {{"createdAt", created}, {"updatedAt", updated}});
}

// `cabinNumber` holds the whole staff record, not a number or an id; the flag decides whether that
// record carries `loginToken`.
QCborMap prescriber(bool cabinWithLogins)
{
    return object({{"_id", "65e000000000000000000001"},
                   {"prescriberName", "Dr. Kaur"},
                   {"cabinNumber", staff(cabinWithLogins)},
                   {"profileImage", ""},
                   {"status", 1},
                   {"createdAt", created},
                   {"updatedAt", updated}});
}

QCborMap doctor()
{
    return object({{"_id", "65f000000000000000000001"},
                   {"doctorName", "Dr. Singh"},
                   {"profileImage", ""},
                   {"status", 1},
                   {"createdAt", created},
                   {"updatedAt", updated}});
}

// The values agree with each other: `tokenCabin` is the id of the staff() record that also sits
// inside `prescribedBy`, and `allocatedNoDisplay` joins series `C7` and number 7 into `C7-7`. Keep
// them in step when changing one, also with the id that prescription() and memberMedia() refer to.
QCborMap patient()
{
    return object({{"_id", "660000000000000000000001"},
                   {"patientType", "NEW"},
                   {"patientLevel", "PRESCRIBED"},
                   {"patientName", "Harpreet"},
                   {"favourOf", "S/O"},
                   {"favourName", "Gurdev"},
                   {"contactNo", "9800000001"},
                   {"patientDob", "1980-01-01T00:00:00.000Z"},
                   {"district", "Moga"},
                   {"distanceCategory", distanceCategory()},
                   {"additionalContactNo", ""},
                   {"additionalEmail", ""},
                   {"bloodGroup", "B+"},
                   {"maritalStatus", "Married"},
                   {"preferredLanguage", "PUNJABI"},
                   {"tokenCabin", "65d000000000000000000001"},
                   {"tokenNo", 12},
                   {"tokenNoDisplay", "12"},
                   {"checkInAt", created},
                   {"allocatedNo", 7},
                   {"allocatedNoDisplay", "C7-7"},
                   {"campSeries", "C7"},
                   {"formPrinted", ""},
                   {"isInCabin", true},
                   {"cabinInAt", created},
                   {"rxWindow", 200},
                   {"rxSeries", 41},
                   {"rxNoDisplay", "41"},
                   {"cabinOutAt", updated},
                   {"complaints", "Knee pain"},
                   {"videographyTokenNo", 0},
                   {"videoAt", notYet},
                   {"printBatch", ""},
                   {"printAt", notYet},
                   {"profileImage", ""},
                   {"status", 1},
                   {"createdAt", created},
                   {"updatedAt", updated},
                   {"doctor", doctor()},
                   {"prescribedBy", prescriber(false)},
                   {"correctedAfterPrinting", false}});
}

// Built in three steps because the keys of the list form belong in the middle, after `updatedAt`
// and before `isVideoGraphyRequired`. Adding them at the end would break the key order.
QCborMap prescription(bool listRecord)
{
    QCborMap map = object({{"_id", "661000000000000000000001"},
                           {"campSeries", "C7"},
                           {"patientId", "660000000000000000000001"},
                           {"specialInstructions", "Avoid coffee"},
                           {"visitDetails", "First visit"},
                           {"status", 1},
                           {"createdAt", created},
                           {"updatedAt", updated}});
    if (listRecord)
        map = withTail(map, {{"isOldData", false}, {"oldDate", created}, {"isAdminNote", false}});
    return withTail(map,
                    {{"isVideoGraphyRequired", true},
                     {"videoGraphyRemarks", "Knee"},
                     {"cabinMedicine", medicine("CABIN MEDICINE")},
                     {"cabinPotency", "200"},
                     {"cabinPosology", medicine("CABIN POSOLOGY")},
                     {"sachitMedicine", "SL"},
                     {"noOfSachit", "3"},
                     {"sachitPosology", medicine("SACHIT POSOLOGY")},
                     {"vialMedicine", "V1"},
                     {"vialRepeat", medicine("VIAL REPETITION")},
                     {"vialDays", 15}});
}

// A patient record with the prescription nested as its last key, in the form without the list
// keys.
QCborMap prescriptionWindow() { return withTail(patient(), {{"patientPrescription", prescription(false)}}); }

// `campSeries` comes before `_id` here and in feedback(), unlike in the other records. `oldNote`
// is plain text that looks like a date, not a timestamp in the form of `createdAt`.
QCborMap adminNote()
{
    return object({{"campSeries", "C7"},
                   {"_id", "662000000000000000000001"},
                   {"patient", patient()},
                   {"adminNote", "Diabetic"},
                   {"status", 1},
                   {"createdAt", created},
                   {"updatedAt", updated},
                   {"oldNote", "12-01-2019"}});
}

// `feedback` is a number, while `oldFeedback` is there with a null value, so a reader has to cope
// with both.
QCborMap feedback()
{
    return object({{"campSeries", "C7"},
                   {"_id", "663000000000000000000001"},
                   {"feedbackType", "PAT"},
                   {"patient", patient()},
                   {"feedback", 8},
                   {"status", 1},
                   {"createdAt", created},
                   {"updatedAt", updated},
                   {"oldFeedback", QCborValue(nullptr)}});
}

// Has neither an id nor timestamps. Tokens 301 to 318 make 18, yet 14 are waiting, so the count
// cannot be worked out from the range. `cabinNumber` is the contact of staff() as text, where
// prescriber() nests the record under the same key.
QCborMap liveWaiting()
{
    return object({{"cabinName", "Cabin 2"},
                   {"cabinNumber", "5002"},
                   {"waitingCount", 14},
                   {"tokenFrom", 301},
                   {"tokenTill", 318}});
}

QCborMap memberMedia()
{
    return object({{"_id", "664000000000000000000001"},
                   {"memberId", "660000000000000000000001"},
                   {"entryType", "Report"},
                   {"mediaDate", "2024-03-04T00:00:00.000Z"},
                   {"profileImage", "x.jpg"},
                   {"remarks", "X-ray"},
                   {"createdAt", created},
                   {"updatedAt", updated}});
}

// The two arrays differ in kind: `firstTokens` holds text, one entry for each of the 2 slips, and
// `supersededSlips` holds numbers. `printWindow` is text here, while the patient's `rxWindow` is a
// number.
QCborMap printBatch()
{
    return object({{"_id", "665000000000000000000001"},
                   {"printWindow", "200"},
                   {"status", 1},
                   {"createdAt", created},
                   {"updatedAt", updated},
                   {"slipCount", 2},
                   {"firstTokens", QCborArray{"T-001", "T-004"}},
                   {"supersededSlips", QCborArray{2}}});
}

// The shape in which Node.js writes a Buffer as JSON: a `type` of `Buffer` and the bytes as an
// array of numbers.
QCborMap pdfBuffer(const QCborArray &bytes)
{
    return object({{"pdfServerBuffer", object({{"type", "Buffer"}, {"data", bytes}})}});
}

// An existing key keeps its place and a new one goes to the end of its map. The value may be of
// another type than before, such as null for a number.
QCborMap edited(QCborMap object, const QString &path, const QCborValue &value)
{
    return changed(object, path.split(u'.'), [&](QCborMap &map, const QString &key) { map.insert(key, value); });
}

// Removing a last key that is not there changes nothing, but missing maps on the way to it are
// added as empty ones, so the path should exist down to its parent.
QCborMap removed(QCborMap object, const QString &path)
{
    return changed(object, path.split(u'.'), [](QCborMap &map, const QString &key) { map.remove(key); });
}

QByteArray json(const QCborValue &value)
{
    JsonWriter writer;
    writer.any(value);
    return writer.take();
}

// Goes through json() as one array, so each object is written just as it would be alone.
QByteArray jsonList(std::initializer_list<QCborMap> objects)
{
    QCborArray list;
    for (const QCborMap &object : objects)
        list.append(object);
    return json(list);
}

} // namespace RecordFixtures
