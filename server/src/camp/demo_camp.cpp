#include "camp/demo_camp.h"

#include "camp/new_camp.h"
#include "camp/number_display.h"
#include "crypto/private_file.h"
#include "crypto/random_text.h"
#include "store/timestamps.h"
#include "tenancy/access_level.h"

namespace curavel::camp {

namespace {

using Json = nlohmann::ordered_json;
using std::chrono::minutes;

const char *const kCountryCode = "91";
const char *const kContact = "9876543210";
const char *const kAdminUser = "admin";
// Stored as the `_id` of the Far category in seedCatalogues; the other two are inserted without
// one.
const char *const kMarkedCategoryId = "6346e5cecd81c6d6951d3c1b";

// Times are relative to the moment of seeding, so the queue looks like today's whenever the camp
// is created.
std::string minutesAgo(int count) { return store::isoTimestamp(std::chrono::system_clock::now() - minutes(count)); }

std::string today() { return store::campDay(std::chrono::system_clock::now()); }

struct Catalogues
{
    std::vector<std::string> categories; // Local, Nearby, Far (the marked one)
    std::vector<std::string> doctors;
    std::vector<std::string> cabins;      // staff ids of the cabin accounts "01", "02", "03"
    std::vector<std::string> prescribers; // two per cabin, in cabin order
    std::vector<std::string> medicines;   // CABIN MEDICINE entries
    std::vector<std::string> posologies;  // CABIN POSOLOGY entries
};

void seedLevelsAndStaff(store::CampStore &store, const CreatedCamp &camp, const std::string &password, Catalogues &out)
{
    const std::string reception =
        store.insertRaw("AccessLevel",
                        {{"accessName", "Reception"},
                         {"pageControls",
                          tenancy::pageControls({"home", "registerEnquiry", "outerReception", "searchOldToken",
                                                 "SearchAll", "oldTokened", "feedback", "liveWaiting"})},
                         {"activityControls",
                          tenancy::activityControls({"add_data", "edit_data", "search_token", "search_open_profile",
                                                     "search_edit_profile", "search_feedback"},
                                                    8, 1)},
                         {"status", tenancy::Custom}});
    const std::string pharmacy = store.insertRaw(
        "AccessLevel",
        {{"accessName", "Pharmacy"},
         {"pageControls",
          tenancy::pageControls({"home", "pharmacyWindow1", "pharmacyWindow2", "pharmacyWindow3", "SearchAll",
                                 "allPrescribed", "videography"})},
         {"activityControls", tenancy::activityControls({"add_data", "edit_data", "search_open_profile"}, 9, 10)},
         {"status", tenancy::Custom}});
    auto account = [&](const std::string &name, const std::string &contact, const std::string &level) {
        return store.insertRaw("AdminStaff",
                               {{"staffName", name},
                                {"staffContact", contact},
                                {"staffPassword", password},
                                {"profileImage", ""},
                                {"accessLevel", level},
                                {"otp", nullptr},
                                {"loginToken", Json::array()},
                                {"status", 1}});
    };
    account("Simran Kaur (Reception)", "reception", reception);
    account("Gurdeep Singh (Pharmacy)", "pharmacy", pharmacy);
    // User names as the staff form pads cabin numbers, which sign-in takes as typed.
    for (const char *cabin : {"1", "2", "3"})
        out.cabins.push_back(account(std::string("Cabin ") + cabin, std::string("0") + cabin, camp.cabinLevelId));
}

// Needs the three cabin ids from seedLevelsAndStaff, since each prescriber is tied to a cabin
// account.
void seedCatalogues(store::CampStore &store, Catalogues &out)
{
    // One distance category with its first and last token number for new and for old patients.
    struct Category
    {
        const char *id, *name;
        int fromNew, toNew, fromOld, toOld;
    };
    // The ranges of one kind do not overlap, so a number tells its category. The old limits all
    // have three digits because a cabin digit goes in front: cabin 1 has 1100 to 1399 for Local.
    // seedPatients repeats the first numbers in `nextToken` and `firstOld`; change them together.
    for (const Category &category : {Category{"", "Local (Up To 10 Km)", 1, 300, 100, 399},
                                     Category{"", "Nearby (10 To 50 Km)", 301, 600, 400, 699},
                                     Category{kMarkedCategoryId, "Far (Above 50 Km)", 601, 900, 700, 999}}) {
        Json document = {{"distanceCategory", category.name}, {"limitFromNew", category.fromNew},
                         {"limitToNew", category.toNew},      {"limitFromOld", category.fromOld},
                         {"limitToOld", category.toOld},      {"status", 1}};
        // Tests the first character of the id; without one the `_id` key is left out altogether.
        if (*category.id)
            document["_id"] = category.id;
        out.categories.push_back(store.insertRaw("DistanceCategory", document));
    }
    for (const char *name : {"Dr. Neha Gupta", "Dr. Harjeet Singh Gill", "Dr. Kavita Arora"})
        out.doctors.push_back(store.insertRaw("Doctor", {{"doctorName", name}, {"profileImage", ""}, {"status", 1}}));

    const char *const prescribers[] = {"Dr. Gurpreet Singh Sandhu", "Dr. Anjali Sharma",  "Dr. Manpreet Kaur Brar",
                                       "Dr. Rajesh Verma",          "Dr. Simranjit Kaur", "Dr. Amit Bansal"};
    // Integer division gives each cabin two neighbours: prescribers 0 and 1 go to cabin position
    // 0, 2 and 3 to position 1, 4 and 5 to position 2. Six names therefore need exactly three
    // cabins.
    for (size_t i = 0; i < 6; ++i)
        out.prescribers.push_back(store.insertRaw("Prescriber",
                                                  {{"prescriberName", prescribers[i]},
                                                   {"cabinNumber", out.cabins[i / 2]},
                                                   {"profileImage", ""},
                                                   {"status", 1}}));

    // One MedicineInfo record: `type` is the catalogue it belongs to, and the same value that
    // cabinSlot looks up as `valueType`.
    struct Medicine
    {
        const char *type, *name, *abbreviation, *hindi, *punjabi, *english;
    };
    // seedPatients picks from the first five and the following three rows by remainder (5
    // medicines, 3 posologies), so removing one of these means changing the divisors there.
    const Medicine medicines[] = {
        {"CABIN MEDICINE", "Arnica Montana", "ARN", "अर्निका मोंटाना", "ਆਰਨਿਕਾ ਮੋਂਟਾਨਾ", "Arnica Montana"},
        {"CABIN MEDICINE", "Belladonna", "BELL", "बेलाडोना", "ਬੇਲਾਡੋਨਾ", "Belladonna"},
        {"CABIN MEDICINE", "Nux Vomica", "NUX", "नक्स वोमिका", "ਨਕਸ ਵੋਮਿਕਾ", "Nux Vomica"},
        {"CABIN MEDICINE", "Pulsatilla", "PULS", "पल्सेटिला", "ਪਲਸਾਟਿਲਾ", "Pulsatilla"},
        {"CABIN MEDICINE", "Rhus Toxicodendron", "RHUS", "रस टॉक्स", "ਰਸ ਟੌਕਸ", "Rhus Toxicodendron"},
        {"CABIN POSOLOGY", "4 Pills Thrice Daily", "TDS", "4 गोलियाँ दिन में तीन बार", "4 ਗੋਲੀਆਂ ਦਿਨ ਵਿੱਚ ਤਿੰਨ ਵਾਰ",
         "4 pills three times a day"},
        {"CABIN POSOLOGY", "4 Pills Twice Daily", "BD", "4 गोलियाँ दिन में दो बार", "4 ਗੋਲੀਆਂ ਦਿਨ ਵਿੱਚ ਦੋ ਵਾਰ",
         "4 pills twice a day"},
        {"CABIN POSOLOGY", "Once At Bedtime", "HS", "सोते समय एक बार", "ਸੌਣ ਵੇਲੇ ਇੱਕ ਵਾਰ", "Once at bedtime"},
        {"SACHIT POSOLOGY", "One Sachet Morning Empty Stomach", "1-0-0", "सुबह खाली पेट एक पुड़िया", "ਸਵੇਰੇ ਖਾਲੀ ਪੇਟ ਇੱਕ ਪੁੜੀ",
         "One sachet in the morning on an empty stomach"},
        {"SACHIT POSOLOGY", "One Sachet Weekly", "WEEKLY", "हफ्ते में एक पुड़िया", "ਹਫ਼ਤੇ ਵਿੱਚ ਇੱਕ ਪੁੜੀ",
         "One sachet once a week"},
        {"VIAL REPETITION", "Every 15 Minutes", "Q15M", "हर 15 मिनट बाद", "ਹਰ 15 ਮਿੰਟ ਬਾਅਦ", "Every 15 minutes"},
        {"VIAL REPETITION", "Every 2 Hours", "Q2H", "हर 2 घंटे बाद", "ਹਰ 2 ਘੰਟੇ ਬਾਅਦ", "Every 2 hours"},
    };
    for (const Medicine &medicine : medicines) {
        const std::string id = store.insertRaw("MedicineInfo",
                                               {{"valueType", medicine.type},
                                                {"valueName", medicine.name},
                                                {"cabinDataAbbreviation", medicine.abbreviation},
                                                {"cabinDataHindi", medicine.hindi},
                                                {"cabinDataPunjabi", medicine.punjabi},
                                                {"cabinDataEnglish", medicine.english},
                                                {"status", 1}});
        // Compared as std::string, because == on two char pointers would compare addresses. Ids of
        // the sachet and vial entries are not kept: the seeded prescriptions leave those parts
        // unfilled.
        if (std::string(medicine.type) == "CABIN MEDICINE")
            out.medicines.push_back(id);
        else if (std::string(medicine.type) == "CABIN POSOLOGY")
            out.posologies.push_back(id);
    }
}

// A patient record with every key at its "nothing happened yet" value.
Json basePatient(const char *type, const char *name, const char *favourOf, const char *favourName, const char *contact,
                 const char *dob, const char *district, const std::string &category)
{
    // The birth date becomes midnight UTC in ISO form: "1958-03-14" turns into
    // "1958-03-14T00:00:00.000Z".
    Json patient = {{"patientType", type},
                    {"patientLevel", "PREREG"},
                    {"patientName", name},
                    {"favourOf", favourOf},
                    {"favourName", favourName},
                    {"contactNo", contact},
                    {"patientDob", std::string(dob) + "T00:00:00.000Z"},
                    {"district", district},
                    {"distanceCategory", category},
                    {"additionalContactNo", ""},
                    {"additionalEmail", ""},
                    {"bloodGroup", ""},
                    {"maritalStatus", ""},
                    {"preferredLanguage", "PUNJABI"},
                    {"formPrinted", ""},
                    {"complaints", ""},
                    {"profileImage", ""},
                    {"status", 1},
                    {"doctor", nullptr},
                    {"prescribedBy", nullptr},
                    {"isPrinted", false},
                    {"isVideoGraphyRequired", false},
                    {"lastPrescribed", ""}};
    for (const char *key :
         {"tokenCabin", "tokenNoDisplay", "allocatedNoDisplay", "campSeries", "rxNoDisplay", "printBatch"})
        patient[key] = "";
    // Number 0 means none given yet; nextInSeries in the allocation code leaves out patients with
    // `allocatedNo` 0 for this reason.
    for (const char *key : {"tokenNo", "allocatedNo", "rxWindow", "rxSeries", "videographyTokenNo"})
        patient[key] = 0;
    patient["isInCabin"] = false;
    // A fixed time stands for "has not happened", so these keys hold a timestamp from the start
    // and not null.
    for (const char *key : {"checkInAt", "cabinInAt", "cabinOutAt", "videoAt", "printAt"})
        patient[key] = store::epochTimestamp;
    return patient;
}

// Needs all lists of `c` filled: 3 categories, 3 doctors, 3 cabins, 6 prescribers, 5 medicines and
// 3 posologies. Inserts the new patients first, then the returning ones.
void seedPatients(store::CampStore &store, const Catalogues &c)
{
    // `category` is a position, 0 to 2, in `c.categories` and also in `nextToken` and `firstOld`.
    struct Person
    {
        const char *name, *favourOf, *favourName, *contact, *dob, *district;
        int category;
    };
    // New patients of today's camp (series "C7"), in the order they arrived.
    const Person newPatients[] = {
        {"Harbhajan Singh", "S/O", "Kartar Singh", "9815012345", "1958-03-14", "ludhiana", 0},
        {"Sukhwinder Kaur", "W/O", "Balwinder Singh", "9876123450", "1971-11-02", "moga", 1},
        {"Ramesh Kumar", "S/O", "Mohan Lal", "9417654321", "1965-07-21", "jalandhar", 1},
        {"Parminder Kaur", "D/O", "Jaswant Singh", "9988776655", "1994-01-30", "sangrur", 2},
        {"Kuldeep Singh", "S/O", "Gurnam Singh", "9814567890", "1980-05-09", "ludhiana", 0},
        {"Sunita Devi", "W/O", "Rajinder Prasad", "9872345678", "1976-09-17", "patiala", 2},
        {"Amarjit Kaur", "W/O", "Sucha Singh", "9915123456", "1962-12-25", "bathinda", 2},
        {"Vikram Sharma", "S/O", "Om Prakash", "9463123456", "1989-04-04", "ludhiana", 0},
        {"Gurleen Kaur", "D/O", "Harpal Singh", "9779123456", "2001-08-11", "firozpur", 1},
        {"Mohinder Pal", "S/O", "Bachan Ram", "9855123456", "1955-02-19", "hoshiarpur", 1},
        {"Baljit Kaur", "W/O", "Nirmal Singh", "9501234567", "1968-06-06", "ludhiana", 0},
        {"Satnam Singh", "S/O", "Ajit Singh", "9814098140", "1973-10-13", "moga", 2},
        {"Neelam Rani", "W/O", "Suresh Kumar", "9872098720", "1983-03-03", "jalandhar", 0},
        {"Jagdish Chand", "S/O", "Tara Chand", "9417094170", "1950-01-15", "sangrur", 1},
    };
    // The next free token per category, starting at the first new number of each range.
    int nextToken[] = {1, 301, 601};
    int allocation = 0, rx = 0;
    // The stages build on each other: a later one overwrites `patientLevel` and keeps the earlier
    // keys, so a prescribed patient also has a token and a registration number. The row's position
    // alone decides how far a patient has come, so inserting a row shifts the stage of those after
    // it.
    for (size_t i = 0; i < std::size(newPatients); ++i) {
        const Person &p = newPatients[i];
        Json patient = basePatient("NEW", p.name, p.favourOf, p.favourName, p.contact, p.dob, p.district,
                                   c.categories[p.category]);
        // 0-3 wait for a token, 4-7 hold one, 8-10 are allocated, 11-13 are prescribed.
        if (i >= 4) {
            // Counted per category in arrival order: row 4 (Local) gets 1, rows 5 and 6 (Far) get
            // 601 and 602, row 7 (Local) gets 2, row 8 (Nearby) 301.
            const int token = nextToken[p.category]++;
            // Check-in times run from 140 minutes ago for row 4 to 50 minutes ago for row 13, ten
            // minutes apart.
            patient.update({{"patientLevel", "TOKEN"},
                            {"tokenNo", token},
                            {"tokenNoDisplay", paddedNumber(token)},
                            {"checkInAt", minutesAgo(180 - static_cast<int>(i) * 10)},
                            {"campSeries", "C7"}});
        }
        // Rows 8 to 13 get the numbers 1 to 6 without a gap, so the next one allocated in series
        // C7 after the highest is 7.
        if (i >= 8) {
            ++allocation;
            patient.update({{"patientLevel", "ALLOCATED"},
                            {"allocatedNo", allocation},
                            {"allocatedNoDisplay", "C7-" + paddedNumber(allocation)},
                            {"doctor", c.doctors[i % 3]}});
        }
        // Even positions only, the first prescriber of each cabin: row 11 gives 4, row 12 gives 0,
        // row 13 gives 2.
        const std::string prescriber = c.prescribers[(i % 3) * 2];
        if (i >= 11) {
            ++rx;
            // Check-in, cabin entry and exit must follow in this order. For row 13 they lie 50, 47
            // and 27 minutes back. A row 14 would break it, with check-in 40 minutes ago but entry
            // 46, so more rows need other offsets. The windows take turns: `rx` 1, 2, 3 give 100,
            // 200, 300, and 4 would give 100 again.
            patient.update({{"patientLevel", "PRESCRIBED"},
                            {"prescribedBy", prescriber},
                            {"isInCabin", true},
                            {"cabinInAt", minutesAgo(60 - static_cast<int>(i))},
                            {"cabinOutAt", minutesAgo(40 - static_cast<int>(i))},
                            {"rxSeries", rx},
                            {"rxNoDisplay", paddedNumber(rx)},
                            {"rxWindow", 100 * (1 + (rx - 1) % 3)},
                            {"complaints", "Pain in both knees for three months, worse in the morning"},
                            {"lastPrescribed", today()}});
        }
        // Inserted before the prescription, which needs the patient's id.
        const std::string patientId = store.insertRaw("Patient", patient);
        if (i < 11)
            continue;
        // Medicine, potency and posology are all set, as cabinSlot demands for a medicine. Rows
        // 11, 12 and 13 take medicines 1, 2, 3 and posologies 2, 0, 1.
        const std::string prescription =
            store.insertRaw("Prescription",
                            {{"campSeries", "C7"},
                             {"patientId", patientId},
                             {"specialInstructions", "Avoid coffee and raw onion with the medicine"},
                             {"visitDetails", "Knee pain, stiffness in the morning, poor sleep"},
                             {"status", 1},
                             {"isOldData", false},
                             {"oldDate", store::isoTimestamp(std::chrono::system_clock::now())},
                             {"isAdminNote", false},
                             {"isVideoGraphyRequired", false},
                             {"videoGraphyRemarks", ""},
                             {"cabinMedicine", c.medicines[i % 5]},
                             {"cabinPotency", "30"},
                             {"cabinPosology", c.posologies[i % 3]},
                             {"sachitMedicine", ""},
                             {"noOfSachit", ""},
                             {"sachitPosology", nullptr},
                             {"vialMedicine", ""},
                             {"vialRepeat", nullptr},
                             {"vialDays", 0},
                             {"prescribedBy", prescriber}});
        // Patient and prescription refer to each other, so this side can be set only once the
        // prescription has its id.
        store.updateRaw("Patient", patientId, {{"currentPrescription", prescription}});
    }

    // Returning patients registered at the last camp (series "C6"); the first three are tokened today.
    const Person oldPatients[] = {
        {"Joginder Singh", "S/O", "Hazara Singh", "9814111222", "1949-09-09", "ludhiana", 0},
        {"Kamlesh Rani", "W/O", "Des Raj", "9872333444", "1960-04-22", "jalandhar", 1},
        {"Paramjit Singh", "S/O", "Inder Singh", "9417555666", "1978-12-01", "moga", 2},
        {"Rajwinder Kaur", "D/O", "Mukhtiar Singh", "9988111333", "1990-07-07", "sangrur", 0},
        {"Darshan Lal", "S/O", "Bihari Lal", "9855777888", "1957-05-28", "hoshiarpur", 1},
        {"Harpreet Kaur", "W/O", "Kulwant Singh", "9501999000", "1985-02-14", "patiala", 2},
    };
    // The first old number of each category, equal to `fromOld` in seedCatalogues.
    const int firstOld[] = {100, 400, 700};
    for (size_t i = 0; i < std::size(oldPatients); ++i) {
        const Person &p = oldPatients[i];
        Json patient = basePatient("OLD", p.name, p.favourOf, p.favourName, p.contact, p.dob, p.district,
                                   c.categories[p.category]);
        // Gives 40, 47, 54, 61, 68 and 75, so no two patients of series C6 share a number.
        const int registration = 40 + static_cast<int>(i) * 7;
        // Odd positions, the second prescriber of each cabin: 1, 3, 5 and then 1, 3, 5 again.
        const size_t prescriber = (i * 2 + 1) % c.prescribers.size();
        // Set for all six, tokened or not: the number, doctor and prescriber come from the earlier
        // camp. Rows 3 to 5 keep the level PREREG from basePatient.
        patient.update({{"campSeries", "C6"},
                        {"allocatedNo", registration},
                        {"allocatedNoDisplay", "C6-" + paddedNumber(registration)},
                        {"prescribedBy", c.prescribers[prescriber]},
                        {"doctor", c.doctors[i % 3]}});
        if (i < 3) {
            // Undoes the pairing of seedCatalogues: prescribers 1, 3, 5 sit in cabin positions 0,
            // 1, 2. The tokens become 1100 ("1" + "100"), 2400 and 3700. Each of the three has a
            // cabin of his own, so the first number of a range is used only once per cabin.
            const size_t cabin = prescriber / 2;
            // Old tokens are the cabin number followed by the category's first old number.
            const int token = std::stoi(std::to_string(cabin + 1) + std::to_string(firstOld[p.category]));
            patient.update({{"patientLevel", "TOKEN"},
                            {"tokenCabin", c.cabins[cabin]},
                            {"tokenNo", token},
                            {"tokenNoDisplay", std::to_string(token)},
                            {"checkInAt", minutesAgo(90 - static_cast<int>(i) * 5)}});
        }
        // Feedback and note below point to this id, so the patient is inserted first. The scores
        // run 6, 7, 8, 9, 10 and then 6 again.
        const std::string patientId = store.insertRaw("Patient", patient);
        // Last camp's scores and a note from the desk, so those screens are not empty.
        store.insertRaw("Feedback",
                        {{"campSeries", "C6"},
                         {"feedbackType", "PAT"},
                         {"patient", patientId},
                         {"feedback", 6 + static_cast<int>(i % 5)},
                         {"status", 1}});
        if (i == 0)
            store.insertRaw("AdminNote",
                            {{"campSeries", "C6"},
                             {"patient", patientId},
                             {"adminNote", "Comes with his son; prefers the morning queue"},
                             {"status", 1}});
    }
}

} // namespace

DemoLogin ensureDemoCamp(tenancy::CampRegistry &registry, const std::string &passwordIfNew)
{
    const auto passwordFile = registry.dataFolder() / "demo-password";
    DemoLogin login{kContact, kAdminUser, ""};
    if (registry.findByContact(kCountryCode, kContact)) {
        login.loginPassword = crypto::readPrivateFile(passwordFile);
        return login;
    }
    login.loginPassword = passwordIfNew.empty() ? crypto::randomPassword(12) : passwordIfNew;
    crypto::writePrivateFile(passwordFile, login.loginPassword);

    NewCamp camp;
    camp.countryCode = kCountryCode;
    camp.contact = kContact;
    camp.businessName = "Guru Nanak Free Homoeopathic Camp, Ludhiana";
    camp.businessEmail = "camp@example.org";
    camp.address = "Gurdwara Sahib Road, Model Town";
    camp.city = "Ludhiana";
    camp.state = "Punjab";
    camp.adminName = "Harpreet Kaur (Administrator)";
    camp.adminUserName = kAdminUser;
    camp.adminPassword = login.loginPassword;
    createCamp(registry, camp, [&](store::CampStore &store, const CreatedCamp &created) {
        const auto business = store.findRaw("BusinessInfo", {{"status", 1}});
        store.updateRaw("BusinessInfo", business->value("_id", ""),
                        {{"ownerName", "Dr. Harpreet Kaur"},
                         {"pinCode", "141002"},
                         {"hallLimit", 30},
                         {"newCampSeries", "C7"},
                         {"line1", "Free medicines for every patient - Sarbat Da Bhala"},
                         {"line2", "Next camp: first Sunday of the month, 9 AM"},
                         {"welcomeNote", "Welcome to the camp. Please keep your token slip with you."},
                         {"preferredLanguage", "PUNJABI"}});
        Catalogues catalogues;
        seedLevelsAndStaff(store, created, login.loginPassword, catalogues);
        seedCatalogues(store, catalogues);
        seedPatients(store, catalogues);
    });
    return login;
}

} // namespace curavel::camp
