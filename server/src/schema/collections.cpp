/*
 * Builds the table of collections the server works with: for each one its fields, who may write
 * them, their fallback values, and its indexes. The small helpers at the top make the fields that
 * recur, describe() puts them together with the special ones, and collections() builds the result
 * once, on first call, and shares it from then on. The lookups at the end scan that shared table
 * by exact name and hand out pointers or references into it, so it must stay unchanged after it is
 * built. Much of the behaviour is set by what an entry leaves out: a field without a write is the
 * server's own, and an index without a unique mark merely speeds up reading.
 */
#include "schema/collections.h"

#include "errors/refusal.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace curavel::schema {

namespace {

using W = ClientWrite;
using D = Default;
using K = Kind;

// These words are also spelled out in the Patient entry, as the default text "NEW" and inside the
// SQL conditions of the two token indexes. Change a word here and those must change with it, or
// the conditions match no row and duplicate tokens get through.
constexpr std::array<std::string_view, 2> patientTypes{"NEW", "OLD"};
// One of these two words must come with each new Feedback record, since feedbackType is required
// on insert and has no fallback text.
constexpr std::array<std::string_view, 2> feedbackTypes{"PAT", "DOC"};
// Shared by the preferredLanguage of BusinessInfo and that of Patient, so a value that is valid
// for one is valid for the other. BusinessInfo's default text "HINDI" has to stay in this list.
constexpr std::array<std::string_view, 3> languages{"HINDI", "PUNJABI", "ENGLISH"};
// The four sorts of entry that live side by side in MedicineInfo, told apart by valueType. The
// spaces and capitals are part of the stored value, so rewording one leaves existing records
// holding a value outside the list.
constexpr std::array<std::string_view, 4> medicineTypes{"CABIN MEDICINE", "CABIN POSOLOGY", "SACHIT POSOLOGY",
                                                        "VIAL REPETITION"};
// Notification kinds an access level may ask for (2 is not one of them).
constexpr std::array<std::int64_t, 11> notifyKinds{0, 1, 3, 4, 5, 6, 7, 8, 9, 10, 11};

// The array size is written out, so it has to follow the list: one entry too many does not
// compile, but a size left too large compiles and adds blank entries with an empty name at the
// end. The keys are stored data, so "SearchAll" keeps its capital S although its neighbours start
// in lower case.
constexpr std::array<MapEntry, 24> pageEntries{{
    {"home", K::Boolean},
    {"registerEnquiry", K::Boolean},
    {"outerReception", K::Boolean},
    {"caseAllocation", K::Boolean},
    {"videography", K::Boolean},
    {"caseAllocated", K::Boolean},
    {"searchOldToken", K::Boolean},
    {"SearchAll", K::Boolean},
    {"followUp", K::Boolean},
    {"repeatMedicine", K::Boolean},
    {"pharmacyWindow1", K::Boolean},
    {"pharmacyWindow2", K::Boolean},
    {"pharmacyWindow3", K::Boolean},
    {"folderCases", K::Boolean},
    {"oldTokened", K::Boolean},
    {"feedback", K::Boolean},
    {"allPrescribed", K::Boolean},
    {"liveWaiting", K::Boolean},
    {"resetNew", K::Boolean},
    {"master", K::Boolean},
    {"doctor", K::Boolean},
    {"prescriber", K::Boolean},
    {"medicineDistance", K::Boolean},
    {"loginControls", K::Boolean},
}};

// The yes/no entries need no list of values; the two notify entries carry notifyKinds as the
// values they may hold, so 3 is in range while 2 and 12 are not. The written size must follow the
// list here too.
constexpr std::array<MapEntry, 11> activityEntries{{
    {"add_data", K::Boolean},
    {"edit_data", K::Boolean},
    {"delete_data", K::Boolean},
    {"search_token", K::Boolean},
    {"search_open_profile", K::Boolean},
    {"search_edit_profile", K::Boolean},
    {"search_feedback", K::Boolean},
    {"allow_repeat_prescription", K::Boolean},
    {"allow_new_timeline_prescription", K::Boolean},
    {"notify1", K::Integer, notifyKinds},
    {"notify2", K::Integer, notifyKinds},
}};

// Names no client write, so the id of a new record comes from the NewId fallback and not from the
// request.
Field id() { return {.name = "_id", .kind = K::Id, .fallback = D::NewId}; }
// A new record starts at 1. The unique indexes below cover rows with "status <> 0", so a record
// counts for uniqueness from the moment it is inserted, and setting its status to 0 frees its name
// or number for another record.
Field status() { return {.name = "status", .kind = K::Integer, .fallback = D::One}; }
// Set from the server's clock through the fallback. With no client write named, a request cannot
// backdate a record, which the Prescription index on patientId and createdAt relies on for its
// time order.
Field createdAt() { return {.name = "createdAt", .kind = K::Timestamp, .fallback = D::Now}; }
// Has the same fallback as createdAt, so a new record has a value here before its first update.
Field updatedAt() { return {.name = "updatedAt", .kind = K::Timestamp, .fallback = D::Now}; }
// A text the client writes on insert and update.
Field text(std::string_view name) { return {.name = name, .kind = K::Text, .write = W::InsertAndUpdate}; }
// A text only the server writes.
Field serverText(std::string_view name) { return {.name = name, .kind = K::Text}; }
// No fallback is named, so the field takes Field's own default. The numbers handed out this way in
// Patient (tokenNo, rxSeries, videographyTokenNo) treat 0 as "none given", and their unique
// indexes leave 0 out.
Field serverInteger(std::string_view name) { return {.name = name, .kind = K::Integer}; }
// For moments the server records itself, such as checkInAt and cabinOutAt. The client-written
// dates, mediaDate and patientDob, are spelled out in full instead because they need a write.
Field serverTimestamp(std::string_view name) { return {.name = name, .kind = K::Timestamp}; }
// The hidden name key of the text field `source`.
Field nameKey(std::string_view name, std::string_view source)
{
    // `source` must be the exact name of a text field in the same collection, since keyOf links
    // the two by name alone. The fallback is null rather than an empty text because a unique index
    // in SQLite treats nulls as different from each other, so records without a key do not
    // collide. Hidden, because the key serves the server's comparisons and is no part of the
    // record a client sees.
    return {.name = name, .fallback = D::Null, .hidden = true, .keyOf = source};
}
// The hidden match key of the patient's text field `source`.
Field matchKey(std::string_view name, std::string_view source)
{
    // Differs from nameKey in its keyForm alone. These keys sit in plain indexes, not unique ones:
    // two patients may share a name or a phone number, so a match is something to look up and not
    // a reason for the database to refuse the record.
    return {.name = name, .fallback = D::Null, .hidden = true, .keyOf = source, .keyForm = KeyForm::Match};
}

// Lists the collections in alphabetical order, which is also the order collectionNames() prints
// them in. References name their target as text, spelled just like that collection's own name.
// That lets entries point forward or at each other, as Patient does with currentPrescription and
// Prescription with patientId. Designated initialisers must follow the order in which Field and
// Collection declare their members, or the code does not compile.
std::vector<Collection> describe()
{
    // A local vector that is filled once and returned; nothing may keep a pointer into it here,
    // since each push_back can move the earlier entries.
    std::vector<Collection> all;

    // Uniqueness is checked on accessNameKey, not on the name as typed, so "Front Desk" and "front
    // desk" clash. The {} in the message is filled from accessName, the quoting field, so the user
    // reads the name and never the hidden key. A level with status 0 is outside the index, and its
    // name can be used again.
    all.push_back({.name = "AccessLevel",
                   .fields = {id(),
                              text("accessName"),
                              {.name = "pageControls",
                               .kind = K::Map,
                               .write = W::InsertAndUpdate,
                               .fallback = D::Restricted,
                               .mapEntries = pageEntries},
                              {.name = "activityControls",
                               .kind = K::Map,
                               .write = W::InsertAndUpdate,
                               .fallback = D::Restricted,
                               .mapEntries = activityEntries},
                              status(),
                              createdAt(),
                              updatedAt(),
                              nameKey("accessNameKey", "accessName")},
                   .clientSoftDelete = true,
                   .indexes = {{.columns = {"accessNameKey"},
                                .unique = true,
                                .where = "status <> 0",
                                .duplicateMessage = "An access level named {} already exists (letter case does not "
                                                    "count): choose another name",
                                .quoting = "accessName"}}});

    // No field here names a client write, yet clientSoftDelete is on: a client can remove a note
    // but not create or reword one through these fields.
    all.push_back({.name = "AdminNote",
                   .fields = {serverText("campSeries"),
                              id(),
                              {.name = "patient", .kind = K::Reference, .target = "Patient"},
                              serverText("adminNote"),
                              status(),
                              createdAt(),
                              updatedAt(),
                              {.name = "oldNote", .kind = K::Text, .fallback = D::Null}},
                   .clientSoftDelete = true,
                   .indexes = {{.columns = {"patient"}}}});

    // The user name is staffContact, and userNameKey is what has to be unique: by the message
    // below, "Desk7" and "desk7" give one key, and so do "007" and "7". The plain index on
    // staffContact serves lookups by the text as written. loginToken can be written on update but
    // not on insert, so a new account starts without one. The formFlags match no field in the
    // list, so they are words a form may send and not stored values.
    all.push_back({.name = "AdminStaff",
                   .fields = {id(),
                              text("staffName"),
                              text("staffContact"),
                              {.name = "staffPassword",
                               .kind = K::Password,
                               .write = W::InsertAndUpdate,
                               .secret = true,
                               .requiredOnInsert = true},
                              text("profileImage"),
                              {.name = "accessLevel",
                               .kind = K::Reference,
                               .target = "AccessLevel",
                               .write = W::InsertAndUpdate,
                               .requiredOnInsert = true,
                               .keepsTargetActive = true},
                              {.name = "otp", .kind = K::Any, .fallback = D::Null, .secret = true},
                              status(),
                              {.name = "loginToken", .kind = K::List, .write = W::Update, .secret = true},
                              createdAt(),
                              updatedAt(),
                              nameKey("userNameKey", "staffContact")},
                   .formFlags = {"enablePassword", "removeLogin"},
                   .clientSoftDelete = true,
                   // Sign-in finds an account by its user name's key, so that key names one account only.
                   .indexes = {{.columns = {"staffContact"}},
                               {.columns = {"accessLevel"}},
                               {.columns = {"userNameKey"},
                                .unique = true,
                                .where = "status <> 0",
                                .duplicateMessage = "The user name {} is already taken in this camp (letter case "
                                                    "and leading zeros do not count): choose another one",
                                .quoting = "staffContact"}}});

    // Clients can update some of these fields but insert none, and clientSoftDelete is left out,
    // so they edit an existing record and neither add nor remove one. newCampSeries and Patient's
    // campSeries both forbid "-"; relax one and a series could reach the allocation number with an
    // extra dash, and the split would fall in the wrong place.
    all.push_back({.name = "BusinessInfo",
                   .fields = {id(),
                              {.name = "businessName", .write = W::Update},
                              serverText("countryCode"),
                              serverText("businessContact"),
                              serverText("businessEmail"),
                              serverText("ownerName"),
                              {.name = "address", .write = W::Update},
                              {.name = "city", .write = W::Update},
                              {.name = "state", .write = W::Update},
                              {.name = "country", .write = W::Update},
                              {.name = "pinCode", .write = W::Update},
                              serverInteger("smsLimit"),
                              // The hall waiting screen shows this many tokens: a limit of 0 would show none.
                              {.name = "hallLimit", .kind = K::Integer, .write = W::Update, .minimum = 1},
                              // A series must not contain "-": allocation numbers are split at it.
                              {.name = "newCampSeries", .write = W::Update, .forbidden = "-"},
                              serverInteger("newCampStart"),
                              {.name = "line1", .write = W::Update},
                              {.name = "line2", .write = W::Update},
                              {.name = "welcomeNote", .write = W::Update},
                              {.name = "prescriberNameEditable", .kind = K::Boolean, .write = W::Update},
                              {.name = "preferredLanguage",
                               .write = W::Update,
                               .fallback = D::Text,
                               .defaultText = "HINDI",
                               .choices = languages},
                              serverText("softVersion"),
                              status(),
                              createdAt(),
                              updatedAt()}});

    // Each pair in ranges names the lower and then the upper field of one span, so 0 and 50 belong
    // in limitFromNew and limitToNew in that order. The pairs refer to fields by name: rename a
    // field and its pair must follow.
    all.push_back({.name = "DistanceCategory",
                   .fields = {id(),
                              text("distanceCategory"),
                              {.name = "limitFromNew", .kind = K::Integer, .write = W::InsertAndUpdate},
                              {.name = "limitToNew", .kind = K::Integer, .write = W::InsertAndUpdate},
                              {.name = "limitFromOld", .kind = K::Integer, .write = W::InsertAndUpdate},
                              {.name = "limitToOld", .kind = K::Integer, .write = W::InsertAndUpdate},
                              status(),
                              createdAt(),
                              updatedAt()},
                   .clientSoftDelete = true,
                   .ranges = {{"limitFromNew", "limitToNew"}, {"limitFromOld", "limitToOld"}}});

    // Has no index of its own. The lookup from the other side, which patients belong to a doctor,
    // is served by the index on Patient's doctor field.
    all.push_back({.name = "Doctor",
                   .fields = {id(), text("doctorName"), text("profileImage"), status(), createdAt(), updatedAt()},
                   .clientSoftDelete = true});

    // The client's fields can be written on insert only, and clientSoftDelete is left out, so
    // feedback stays as it was given. The score runs from 1 to 10 with both ends allowed: 0 and 11
    // are out of range. It is also required, so a missing score is not stored as some default.
    all.push_back(
        {.name = "Feedback",
         .fields = {{.name = "campSeries", .write = W::Insert},
                    id(),
                    {.name = "feedbackType", .write = W::Insert, .requiredOnInsert = true, .choices = feedbackTypes},
                    {.name = "patient",
                     .kind = K::Reference,
                     .target = "Patient",
                     .write = W::Insert,
                     .requiredOnInsert = true},
                    {.name = "feedback",
                     .kind = K::Integer,
                     .write = W::Insert,
                     .requiredOnInsert = true,
                     .minimum = 1,
                     .maximum = 10},
                    status(),
                    createdAt(),
                    updatedAt(),
                    {.name = "oldFeedback", .kind = K::Text, .fallback = D::Null}},
         .indexes = {{.columns = {"patient"}}}});

    // All four medicine references of Prescription point here. A reference names the collection
    // and not the valueType, so code that fills cabinPosology, for example, has to pick an entry
    // of the fitting type itself.
    all.push_back(
        {.name = "MedicineInfo",
         .fields =
             {id(),
              {.name = "valueType", .write = W::InsertAndUpdate, .requiredOnInsert = true, .choices = medicineTypes},
              text("valueName"),
              text("cabinDataAbbreviation"),
              text("cabinDataHindi"),
              text("cabinDataPunjabi"),
              text("cabinDataEnglish"),
              status(),
              createdAt(),
              updatedAt()},
         .clientSoftDelete = true});

    // The record shape has no status, but lists filter on it and the soft delete sets it.
    all.push_back({.name = "MemberMedia",
                   .fields = {id(),
                              {.name = "memberId",
                               .kind = K::Id,
                               .target = "Patient",
                               .write = W::InsertAndUpdate,
                               .requiredOnInsert = true},
                              text("entryType"),
                              {.name = "mediaDate", .kind = K::Timestamp, .write = W::InsertAndUpdate},
                              text("profileImage"),
                              text("remarks"),
                              createdAt(),
                              updatedAt(),
                              status()},
                   .clientSoftDelete = true,
                   .indexes = {{.columns = {"memberId", "mediaDate"}}}});

    // The unique indexes skip 0 and status 0, so any number of patients can wait without a number,
    // and a deleted one gives his back. Token 5 can be held by one new patient, and also by an old
    // patient in each cabin and distance category; a second new patient with 5 is refused. Regn #
    // 12 may exist once in each series. Two column lists appear twice, plain and unique: SQLite
    // uses an index with a condition only for queries that imply that condition, so the plain one
    // serves the rest.
    all.push_back(
        {.name = "Patient",
         .fields = {id(),
                    {.name = "patientType",
                     .write = W::Insert,
                     .fallback = D::Text,
                     .defaultText = "NEW",
                     .choices = patientTypes},
                    {.name = "patientLevel", .fallback = D::Text, .defaultText = "PREREG"},
                    text("patientName"),
                    text("favourOf"),
                    text("favourName"),
                    text("contactNo"),
                    {.name = "patientDob", .kind = K::Timestamp, .write = W::InsertAndUpdate},
                    text("district"),
                    {.name = "distanceCategory",
                     .kind = K::Reference,
                     .target = "DistanceCategory",
                     .write = W::InsertAndUpdate,
                     .requiredOnInsert = true},
                    text("additionalContactNo"),
                    serverText("additionalEmail"),
                    serverText("bloodGroup"),
                    serverText("maritalStatus"),
                    // The language the patient's slips print in; the camp's default unless the desk
                    // chose another.
                    {.name = "preferredLanguage",
                     .write = W::InsertAndUpdate,
                     .fallback = D::CampLanguage,
                     .choices = languages},
                    {.name = "tokenCabin", .kind = K::Id, .target = "AdminStaff"},
                    serverInteger("tokenNo"),
                    serverText("tokenNoDisplay"),
                    serverTimestamp("checkInAt"),
                    {.name = "allocatedNo", .kind = K::Integer, .write = W::InsertAndUpdate},
                    text("allocatedNoDisplay"),
                    {.name = "campSeries", .write = W::InsertAndUpdate, .forbidden = "-"},
                    serverText("formPrinted"),
                    {.name = "isInCabin", .kind = K::Boolean},
                    serverTimestamp("cabinInAt"),
                    serverInteger("rxWindow"),
                    serverInteger("rxSeries"),
                    serverText("rxNoDisplay"),
                    serverTimestamp("cabinOutAt"),
                    serverText("complaints"),
                    serverInteger("videographyTokenNo"),
                    serverTimestamp("videoAt"),
                    {.name = "printBatch", .kind = K::Id, .target = "PrintBatch"},
                    serverTimestamp("printAt"),
                    text("profileImage"),
                    status(),
                    createdAt(),
                    updatedAt(),
                    {.name = "doctor", .kind = K::Reference, .target = "Doctor", .fallback = D::Null},
                    {.name = "prescribedBy",
                     .kind = K::Reference,
                     .target = "Prescriber",
                     .write = W::InsertAndUpdate,
                     .fallback = D::Null},
                    // Waiting again because the printed prescription was changed on the timeline; the
                    // next batch heads the slip as a correction and clears it. After the record's
                    // usual keys, which readers take in order.
                    {.name = "correctedAfterPrinting", .kind = K::Boolean},
                    // Bookkeeping of the camp operations: the day of the last prescription ("y-MM-dd"),
                    // the print and videography queue flags, and the prescription of the current visit.
                    {.name = "lastPrescribed", .fallback = D::Null, .hidden = true},
                    {.name = "isPrinted", .kind = K::Boolean, .fallback = D::Null, .hidden = true},
                    {.name = "isVideoGraphyRequired", .kind = K::Boolean, .fallback = D::Null, .hidden = true},
                    // The series a videography number counts in (an old patient's own `campSeries` is
                    // the one he was registered in), and whether the desk recorded "not filmed".
                    {.name = "videographySeries", .fallback = D::Null, .hidden = true},
                    {.name = "videographyRefused", .kind = K::Boolean, .fallback = D::Null, .hidden = true},
                    {.name = "currentPrescription",
                     .kind = K::Id,
                     .target = "Prescription",
                     .fallback = D::Null,
                     .hidden = true},
                    // What the duplicate check at registration compares.
                    matchKey("patientNameKey", "patientName"),
                    matchKey("favourNameKey", "favourName"),
                    matchKey("contactNoKey", "contactNo")},
         .clientSoftDelete = true,
         // One index per list shape (filter columns, then the sort column), so a page is read in order
         // and the scan stops once the page is full.
         .indexes = {{.columns = {"patientType", "status", "patientName"}},
                     {.columns = {"patientType", "status", "tokenNo"}},
                     {.columns = {"patientType", "patientLevel", "status", "patientName"}},
                     {.columns = {"patientType", "patientLevel", "status", "tokenNo"}},
                     {.columns = {"patientType", "patientLevel", "status", "allocatedNo"}},
                     {.columns = {"tokenCabin", "distanceCategory", "tokenNo"}},
                     {.columns = {"campSeries", "allocatedNo"}},
                     {.columns = {"campSeries", "allocatedNo"},
                      .unique = true,
                      .where = R"("allocatedNo" <> 0 AND status <> 0)",
                      .duplicateMessage = "This Regn # is already given to another patient of the series"},
                     {.columns = {"tokenNo"},
                      .unique = true,
                      .where = R"("patientType" = 'NEW' AND "tokenNo" <> 0 AND status <> 0)",
                      .duplicateMessage = "This Token # is already given to another new patient"},
                     // Old tokens count per cabin and category.
                     {.columns = {"tokenCabin", "distanceCategory", "tokenNo"},
                      .unique = true,
                      .where = R"("patientType" = 'OLD' AND "tokenNo" <> 0 AND status <> 0)",
                      .duplicateMessage = "This Token # is already given to another old patient of the cabin"},
                     {.columns = {"rxSeries"},
                      .unique = true,
                      .where = R"("rxSeries" <> 0 AND status <> 0)",
                      .duplicateMessage = "This Rx # is already given to another patient"},
                     {.columns = {"campSeries", "videographyTokenNo"}},
                     {.columns = {"videographySeries", "videographyTokenNo"},
                      .unique = true,
                      .where = R"("videographyTokenNo" <> 0 AND status <> 0)",
                      .duplicateMessage = "This Videography Token # is already given in the series"},
                     {.columns = {"prescribedBy"}},
                     {.columns = {"distanceCategory"}},
                     {.columns = {"doctor"}},
                     {.columns = {"lastPrescribed"}},
                     {.columns = {"rxWindow", "status", "tokenNo"}},
                     {.columns = {"status", "tokenNo"}},
                     {.columns = {"isVideoGraphyRequired", "status", "allocatedNo"}},
                     {.columns = {"patientType", "status", "checkInAt"}},
                     {.columns = {"patientType", "status", "cabinOutAt"}},
                     {.columns = {"patientType", "patientLevel", "status", "videoAt"}},
                     {.columns = {"isInCabin", "status", "cabinInAt"}},
                     {.columns = {"checkInAt"}},
                     {.columns = {"cabinInAt"}},
                     {.columns = {"cabinOutAt"}},
                     {.columns = {"videoAt"}},
                     {.columns = {"patientNameKey", "favourNameKey"}},
                     {.columns = {"contactNoKey"}}},
         // The reception search's fields.
         .searchable = {"patientName", "favourName", "contactNo", "additionalContactNo", "tokenNoDisplay",
                        "allocatedNoDisplay", "rxNoDisplay", "district"}});

    // Despite its name, cabinNumber holds a reference to an AdminStaff record and not a number,
    // just as Patient's tokenCabin does: a cabin is known by its staff account. Comparing it with
    // a cabin's number would find nothing.
    all.push_back({.name = "Prescriber",
                   .fields = {id(),
                              text("prescriberName"),
                              {.name = "cabinNumber",
                               .kind = K::Reference,
                               .target = "AdminStaff",
                               .write = W::InsertAndUpdate,
                               .requiredOnInsert = true,
                               .keepsTargetActive = true},
                              text("profileImage"),
                              status(),
                              createdAt(),
                              updatedAt()},
                   .clientSoftDelete = true,
                   .indexes = {{.columns = {"cabinNumber"}}}});

    // Keeps the four medicine references of Prescription alike in target and fallback. The write
    // is a parameter because they differ there: clients may update the two cabin ones, while the
    // sachit and vial ones are passed W::Never.
    const auto medicine = [](std::string_view name, ClientWrite write) {
        // The null fallback makes "no medicine chosen" an explicit null and not an id that points
        // at nothing.
        return Field{.name = name, .kind = K::Reference, .target = "MedicineInfo", .write = write, .fallback = D::Null};
    };
    // Clients may update certain fields but insert none, so a prescription must already exist
    // before the client can fill it in. The index starts with patientId and ends with createdAt,
    // so one patient's prescriptions can be read in time order without a separate sort.
    all.push_back(
        {.name = "Prescription",
         .fields =
             {id(),
              serverText("campSeries"),
              {.name = "patientId", .kind = K::Id, .target = "Patient"},
              {.name = "specialInstructions", .write = W::Update},
              {.name = "visitDetails", .write = W::Update},
              status(),
              createdAt(),
              updatedAt(),
              {.name = "isOldData", .kind = K::Boolean},
              serverTimestamp("oldDate"),
              {.name = "isAdminNote", .kind = K::Boolean},
              {.name = "isVideoGraphyRequired", .kind = K::Boolean},
              serverText("videoGraphyRemarks"),
              medicine("cabinMedicine", W::Update),
              {.name = "cabinPotency", .write = W::Update},
              medicine("cabinPosology", W::Update),
              serverText("sachitMedicine"),
              serverText("noOfSachit"),
              medicine("sachitPosology", W::Never),
              serverText("vialMedicine"),
              medicine("vialRepeat", W::Never),
              serverInteger("vialDays"),
              {.name = "prescribedBy", .kind = K::Id, .target = "Prescriber", .fallback = D::Null, .hidden = true}},
         .indexes = {{.columns = {"patientId", "createdAt"}}}});

    // No field names a client write and clientSoftDelete is left out, so batches are created,
    // changed and retired by the server. The index serves listing one window's batches by status;
    // a search by status alone cannot use it well, as printWindow comes first.
    all.push_back({.name = "PrintBatch",
                   .fields = {id(),
                              serverText("printWindow"),
                              status(),
                              createdAt(),
                              updatedAt(),
                              // For finding a batch again: how many slips it holds, the tokens of its
                              // first patients, and the slips (numbered from 1) whose prescription was
                              // changed after printing.
                              serverInteger("slipCount"),
                              {.name = "firstTokens", .kind = K::List},
                              {.name = "supersededSlips", .kind = K::List}},
                   .indexes = {{.columns = {"printWindow", "status"}}}});

    return all;
}

} // namespace

// Finds secret and hidden fields as well: field("staffPassword") on AdminStaff is not null. A
// caller that acts for a client must check the flags of the result itself and not take a hit as
// permission.
const Field *Collection::field(std::string_view key) const
{
    // The match is exact and case-sensitive, and the first hit wins, so a name listed twice would
    // leave the second entry unreachable. The lists are short enough for a plain scan.
    for (const auto &candidate : fields)
        if (candidate.name == key)
            return &candidate;
    // An unknown key is a normal outcome, since keys can come from a request, so callers must test
    // for null before using the result.
    return nullptr;
}

// Patient is the one collection that fills the searchable list, so for the others the answer is
// false whatever the key.
bool Collection::isSearchable(std::string_view key) const
{
    // Compares with the list alone and does not look the key up among the fields, so the two must
    // be kept in step when a field is renamed.
    return std::find(searchable.begin(), searchable.end(), key) != searchable.end();
}

// The returned reference, and any pointer to a collection or field within it, stays valid until
// the program ends because the vector is const and never resized.
const std::vector<Collection> &collections()
{
    // A static inside the function is built on the first call, and C++ makes other threads wait
    // until that is done, so there is no separate set-up step. As a global variable it could be
    // used by another global's constructor before it was filled.
    static const std::vector<Collection> all = describe();
    return all;
}

// The variant for callers that can deal with an unknown name themselves; collectionNamed() is the
// one that throws. The match is exact: "Patient" is found, "patient" and "Patients" are not.
const Collection *findCollection(std::string_view name)
{
    for (const auto &collection : collections())
        if (collection.name == name)
            return &collection;
    return nullptr;
}

// Returns a reference, so the caller needs no null check: either the collection exists or the call
// does not return normally.
const Collection &collectionNamed(std::string_view name)
{
    if (const auto *found = findCollection(name))
        return *found;
    // The name is cut to 40 bytes so that a very long one does not swell the message. For
    // "Patients" it reads: Unknown model "Patients"; expected one of AccessLevel, AdminNote and so
    // on. substr from position 0 is valid for an empty name too, so that case also ends in this
    // refusal.
    throw Refusal(406,
                  "NotAcceptableError: Unknown model \"" + std::string(name.substr(0, 40)) + "\"; expected one of " +
                      collectionNames());
}

// Tests the form of a name only, not whether any collection or field bears it. "tokenNo" and "_id"
// pass; "2nd", "a-b", "$natural" and the empty name do not.
bool isPlainName(std::string_view name)
{
    // The empty test has to come first, because name[0] may not be read on an empty view. A name
    // of 64 bytes still passes and one of 65 fails. The cast is needed since isdigit is undefined
    // for negative values, which a plain char can hold for bytes above 127.
    if (name.empty() || name.size() > 64 || std::isdigit(static_cast<unsigned char>(name[0])))
        return false;
    // One bad character anywhere fails the whole name, so quotes, dots, spaces and NUL are kept
    // out. In the default "C" locale isalnum accepts ASCII letters and digits only, which also
    // shuts out accented and Indian letters.
    for (char c : name)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_'))
            return false;
    return true;
}

// Built afresh on each call from the live table, so a newly added collection shows up in the
// refusal text without a second list to maintain.
std::string collectionNames()
{
    std::string names;
    // The separator goes before each name except the first, so the text has no trailing comma. The
    // name is turned into a std::string because a string_view cannot be joined to a character
    // pointer with +.
    for (const auto &collection : collections())
        names += (names.empty() ? "" : ", ") + std::string(collection.name);
    return names;
}

// Turns a field's name into words for people to read: "patientName" becomes "Patient Name" and
// "contactNo" becomes "Contact No". Digits and underscores pass through unchanged, so "line1"
// gives "Line1" and "add_data" gives "Add_data". An empty name gives an empty label.
std::string fieldLabel(std::string_view name)
{
    std::string label;
    for (std::size_t i = 0; i < name.size(); ++i) {
        const char c = name[i];
        // The first character is handled on its own, which also keeps name[i - 1] in the next
        // branch from reading before the start. A space goes in only where a capital follows
        // something that is not a capital, so a run of capitals stays together: "newOTPCode"
        // becomes "New OTPCode".
        if (i == 0)
            label += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        else if (std::isupper(static_cast<unsigned char>(c)) && !std::isupper(static_cast<unsigned char>(name[i - 1])))
            label += std::string(" ") + c;
        else
            label += c;
    }
    return label;
}

} // namespace curavel::schema
