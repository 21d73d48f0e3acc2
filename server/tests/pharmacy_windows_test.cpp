// The pharmacy over HTTP: the window and videography queues, print batches taken from a window's
// queue, and the batch's medicine slips as a PDF.
#include "support/server_process.h"
#include "support/test_camp_server.h"
#include "tenancy/access_level.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <future>
#include <sstream>
#include <thread>

using namespace curavel;
using namespace curavel::testing;

namespace {

// Each test gets a fresh fixture with its own camp server, seeds patients straight into the store,
// and then acts over HTTP as a pharmacist, administrator or restricted account. A patient moves
// from prescribed() into the list read by window(), from there into a batch, and then out as the
// document fetched by pdf(). The demo camp already has one patient waiting at each window, so
// expected counts and slip numbers include him. The tests check both the answers and the records
// left in the store.
class PharmacyWindowsTest : public ::testing::Test
{
protected:
    // Members are initialised in the order they are declared. The server must come first, then the
    // store taken from it, because the ids and the token below are computed from those two.
    TestCampServer server;
    store::CampStore &store = server.demoStore();
    const std::string category = idOf("DistanceCategory", {{"status", 1}});
    const std::string medicine = idOf("MedicineInfo", {{"valueName", "Arnica Montana"}});
    const std::string posology = idOf("MedicineInfo", {{"valueName", "4 Pills Thrice Daily"}});
    const std::string prescriber = idOf("Prescriber", {{"status", 1}});
    // This account has the pages of windows 1 and 2 and of videography but not of window 3, so the
    // test that prints window 300 passes an administrator's token instead.
    const std::string pharmacy =
        server.tokenForLevel(tenancy::pageControls({"pharmacyWindow1", "pharmacyWindow2", "videography"}),
                             tenancy::activityControls({}, 9, 10), tenancy::Custom);

    std::string idOf(const std::string &model, const Json &where)
    {
        // The result is dereferenced unchecked, so the filter has to match a record. The empty
        // string is returned only for a record that has no _id.
        return store.findRaw(model, where)->value("_id", "");
    }
    // Returns a copy of the record as it is at the moment of the call; call it again after a
    // request to see what the request changed. The id must exist.
    Json stored(const std::string &model, const std::string &id) { return *store.findRaw(model, {{"_id", id}}); }

    // A patient prescribed for `window` as the cabin's save leaves him, with `fields` on top.
    std::string prescribed(const std::string &name, int window, int token, const Json &fields = Json::object())
    {
        // The numbers follow from the token: token 940 gives the display "940", the allocated
        // number "C7-940" and the prescription number 1440. The two false flags at the end are
        // what lets the patient through the filters in window().
        Json patient = {{"patientName", name},
                        {"favourOf", "S/O"},
                        {"favourName", "Kartar Singh"},
                        {"patientDob", "1960-05-01T00:00:00.000Z"},
                        {"district", "ludhiana"},
                        {"distanceCategory", category},
                        {"patientLevel", "PRESCRIBED"},
                        {"tokenNo", token},
                        {"tokenNoDisplay", std::to_string(token)},
                        {"allocatedNoDisplay", "C7-" + std::to_string(token)},
                        {"rxWindow", window},
                        {"rxSeries", 500 + token},
                        {"rxNoDisplay", std::to_string(500 + token)},
                        {"prescribedBy", prescriber},
                        {"isPrinted", false},
                        {"isVideoGraphyRequired", false}};
        // Keys in `fields` replace the defaults above, so a test can pass isPrinted as true to
        // keep a patient out of the queue.
        patient.update(fields);
        // Patient and prescription refer to each other, so the patient is stored first to obtain
        // an id, the prescription is stored with that id, and the link back is added last.
        const std::string id = store.insertRaw("Patient", patient);
        const std::string prescription = store.insertRaw("Prescription",
                                                         {{"campSeries", "C7"},
                                                          {"patientId", id},
                                                          {"visitDetails", "Knee pain"},
                                                          {"specialInstructions", "Avoid coffee"},
                                                          {"cabinMedicine", medicine},
                                                          {"cabinPotency", "200"},
                                                          {"cabinPosology", posology},
                                                          {"prescribedBy", prescriber}});
        store.updateRaw("Patient", id, {{"currentPrescription", prescription}});
        return id;
    }

    // A page of a window (100, 200, 300) as its screen asks for it, narrowed to `search` when given.
    Answer window(int number, const std::string &search = "", const std::string &token = "")
    {
        // All members are joined by $and, so the search can only narrow the queue and never add to
        // it.
        Json members = Json::array();
        if (!search.empty())
            members.push_back({{"$or", {{{"patientName", {{"$regex", search}, {"$options", "i"}}}}}}});
        // A patient's window is a number here, while a print batch keeps its window as a string
        // such as "100".
        members.push_back({{"rxWindow", number}});
        members.push_back({{"status", 1}});
        // A record without the flag counts as not needing videography; the next member treats a
        // missing isPrinted in the same way.
        members.push_back(
            {{"$or", {{{"isVideoGraphyRequired", false}}, {{"isVideoGraphyRequired", {{"$exists", false}}}}}}});
        members.push_back({{"$or", {{{"isPrinted", false}}, {{"isPrinted", {{"$exists", false}}}}}}});
        return server.post("custom/getWindowsData",
                           {{"useModel", "Patient"},
                            {"useSort", "tokenNo"},
                            {"useMessage", "Patient Info"},
                            {"useWhere", {{"$and", members}}},
                            {"usePage", 1}},
                           token.empty() ? pharmacy : token);
    }
    // Keeps the order of the answer, so comparing with a list of names checks the sorting too. It
    // uses EXPECT because the fatal ASSERT macros cannot be used in a function that returns a
    // value.
    std::vector<std::string> names(const Answer &answer)
    {
        EXPECT_EQ(answer.status, 200) << answer.raw;
        std::vector<std::string> found;
        for (const Json &row : answer.body["data"]["docs"])
            found.push_back(row["patientName"]);
        return found;
    }
    // The batch of `window`; with `slipCount`, of the size the desk's question named.
    Answer batch(const std::string &window, const std::string &token = "", const Json &slipCount = nullptr)
    {
        Json body = {{"window", window}};
        // Null leaves the key out, which asks for the queue whatever its size. That differs from
        // sending 0, which the server refuses.
        if (!slipCount.is_null())
            body["slipCount"] = slipCount;
        return server.post("custom/createPrintBatch", body, token.empty() ? pharmacy : token);
    }
    // Returns the raw answer so that tests can look at refusals; pdf() builds on it for requests
    // that must succeed. Slips are numbered from 1, and null asks for the whole batch.
    Answer document(const std::string &batchId, const std::string &token, const Json &slip = nullptr)
    {
        Json body = {{"selectedType", "medicineSlip"}, {"batchId", batchId}};
        if (!slip.is_null())
            body["slip"] = slip;
        return server.post("share/getPdf", body, token);
    }
    std::string pdf(const std::string &batchId, const std::string &token = "", const Json &slip = nullptr)
    {
        const Answer answer = document(batchId, token.empty() ? pharmacy : token, slip);
        // The raw answer spells out every byte of the document as a number, so a failure shows
        // only its first 300 characters.
        EXPECT_EQ(answer.status, 200) << answer.raw.substr(0, 300);
        const Json buffer = answer.body["data"]["pdfServerBuffer"];
        EXPECT_EQ(buffer["type"], "Buffer");
        std::string bytes;
        // Each element is a byte value from 0 to 255. The cast keeps its bit pattern even where
        // char is signed, and the string can hold zero bytes.
        for (const Json &byte : buffer["data"])
            bytes.push_back(static_cast<char>(byte.get<int>()));
        return bytes;
    }
    Answer batches(const std::string &window, const std::string &token = "")
    {
        return server.post("common/getAll",
                           {{"useModel", "PrintBatch"},
                            {"useMessage", "Print Info"},
                            {"useWhere", {{"$and", {{{"printWindow", window}}, {{"status", 1}}}}}}},
                           token.empty() ? pharmacy : token);
    }
    // The timeline's "Modify" of a prescription, as its form sends it.
    Answer modify(const std::string &prescriptionId, const std::string &potency, const std::string &note)
    {
        // The record to change is named by useUpdateWhere, while useWhere stays empty. The visit
        // details are a fixed text, so callers vary only the potency and the note.
        return server.put("common/updateOne",
                          {{"useModel", "Prescription"},
                           {"useWhere", Json::object()},
                           {"useSort", {{"createdAt", -1}}},
                           {"useLimit", 20},
                           {"useMessage", "Timeline Info"},
                           {"useData",
                            {{"cabinMedicine", medicine},
                             {"cabinPotency", potency},
                             {"cabinPosology", posology},
                             {"specialInstructions", note},
                             {"visitDetails", "Knee pain, better"}}},
                           {"useUpdateWhere", prescriptionId}},
                          server.loginAdmin());
    }
};

// The text of a PDF (pdftotext) and its number of pages (pdfinfo).
struct PdfText
{
    std::string text;
    // Stays 0 when pdfinfo prints no page count, so a test expecting pages fails on the number
    // instead of on a parsing error.
    int pages = 0;
};

// With CURAVEL_SCREENSHOTS set, the pages are drawn there too, as `name`-N.png.
PdfText readPdf(const std::string &bytes, const std::string &name = "")
{
    const TemporaryFolder folder;
    const auto file = folder.path() / "document.pdf";
    // The stream is a temporary that is closed at the end of this statement, so the file is
    // complete before the tools below open it.
    std::ofstream(file, std::ios::binary) << bytes;
    if (const char *shots = std::getenv("CURAVEL_SCREENSHOTS"); shots && !name.empty())
        runCommand("pdftoppm -png -r 100 '" + file.string() + "' '" + shots + "/" + name + "'");
    const std::string info = runCommand("pdfinfo '" + file.string() + "'");
    // Skipping the six characters of "Pages:" leaves text such as "           4" followed by more
    // lines; stoi passes over the leading blanks and stops after the digits, giving 4.
    const auto pages = info.find("Pages:");
    return {runCommand("pdftotext -layout '" + file.string() + "' -"),
            pages == std::string::npos ? 0 : std::stoi(info.substr(pages + 6))};
}

// Lets texts be compared however pdftotext wrapped or padded them. The character is taken as
// unsigned because isspace is undefined for negative values, which the bytes of non-ASCII text can
// be.
std::string withoutSpaces(std::string text)
{
    std::erase_if(text, [](unsigned char c) { return std::isspace(c); });
    return text;
}

TEST_F(PharmacyWindowsTest, WindowListsJoinThePrescriptionAndABatchTakesTheWholeQueue)
{
    // The demo camp's own window-1 patient waits too; these join him in token order.
    prescribed("Queue Late", 100, 950);
    // Stored after token 950 on purpose, so the expected order can only come from sorting by
    // token. Tokens 945 and 946 lie between the two and would show up in the middle if the filters
    // let them through.
    prescribed("Queue Early", 100, 940);
    prescribed("Queue Filmed", 100, 945, {{"isVideoGraphyRequired", true}});
    prescribed("Queue Printed", 100, 946, {{"isPrinted", true}});
    prescribed("Queue Other Window", 200, 941);

    // Three rows remain: the demo camp's patient, then tokens 940 and 950. The filmed, the printed
    // and the window 200 patients are left out.
    const Json rows = window(100).body["data"]["docs"];
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[1]["patientName"], "Queue Early");
    EXPECT_EQ(rows[2]["patientName"], "Queue Late");
    for (const Json &row : rows) {
        EXPECT_EQ(row["patientPrescription"]["cabinMedicine"]["valueType"], "CABIN MEDICINE") << row.dump();
        // The join reaches through the prescriber to the cabin's account, so its password has to
        // be blanked before the row leaves the server.
        EXPECT_EQ(row["prescribedBy"]["cabinNumber"]["staffPassword"], "");
        // The joined record appears as patientPrescription, and the bare reference it was found by
        // is dropped from the row.
        EXPECT_FALSE(row.contains("currentPrescription"));
    }
    EXPECT_EQ(names(window(100, "late")), std::vector<std::string>{"Queue Late"});
    // This list names no window: the filmed patient belongs to window 100 but waits here instead
    // of in that window's queue.
    const Json videography = server
                                 .post("custom/getWindowsData",
                                       {{"useModel", "Patient"},
                                        {"useSort", "allocatedNo"},
                                        {"useWhere", {{"$and", {{{"isVideoGraphyRequired", true}}, {{"status", 1}}}}}},
                                        {"useLimit", 1000},
                                        {"usePage", 1}},
                                       pharmacy)
                                 .body["data"]["docs"];
    ASSERT_EQ(videography.size(), 1u);
    EXPECT_EQ(videography[0]["patientName"], "Queue Filmed");
    EXPECT_EQ(videography[0]["patientPrescription"]["cabinPotency"], "200");

    // The search on screen does not narrow the batch: the whole queue goes, in token order.
    const Answer created = batch("100");
    ASSERT_EQ(created.status, 200) << created.raw;
    EXPECT_EQ(created.body["message"], "Print Batch Created (3 Prescriptions)");
    const std::string batchId = created.body["data"];
    // The local variable hides the helper of the same name, which is why the helper is called
    // through this-> from here on.
    const Json stored = this->stored("PrintBatch", batchId);
    EXPECT_EQ(stored["printWindow"], "100");
    ASSERT_EQ(stored["patientIds"].size(), 3u);
    // The ids keep the queue's order, so the last of the three is token 950.
    EXPECT_EQ(this->stored("Patient", stored["patientIds"][2])["patientName"], "Queue Late");
    for (const Json &id : stored["patientIds"]) {
        const Json patient = this->stored("Patient", id);
        EXPECT_EQ(patient["printBatch"], batchId);
        EXPECT_EQ(patient["isPrinted"], true);
        EXPECT_EQ(patient["patientLevel"], "PRESCRIBED");
        // Every patient carries the batch's own creation time, so the two records agree exactly.
        EXPECT_EQ(patient["printAt"], stored["createdAt"]);
    }

    // Printing empties only the window it was asked for; the patients of window 200 still wait.
    EXPECT_TRUE(names(window(100)).empty());
    EXPECT_EQ(names(window(200)), (std::vector<std::string>{"Neelam Rani", "Queue Other Window"}));
    // An empty queue is refused, and the list read afterwards still holds just the first batch, so
    // the refusal left no empty batch behind.
    const Answer again = batch("100");
    EXPECT_EQ(again.status, 406);
    EXPECT_EQ(again.body["message"], "NotAcceptableError: No Prescription To Print");
    const Answer sidePanel = server.post("common/getAll",
                                         {{"useModel", "PrintBatch"},
                                          {"useMessage", "Print Info"},
                                          {"useWhere", {{"$and", {{{"printWindow", "100"}}, {{"status", 1}}}}}}},
                                         pharmacy);
    ASSERT_EQ(sidePanel.body["data"]["docs"].size(), 1u) << sidePanel.raw;
    EXPECT_EQ(sidePanel.body["data"]["docs"][0]["_id"], batchId);
}

// The desk asks "Print 3 Slips For Window 1?" with a search set; a prescription arrives before the
// answer: nothing is printed until the pharmacist agrees to the queue as it is.
TEST_F(PharmacyWindowsTest, ABatchOfAnotherSizeThanTheOneAgreedToPrintsNothing)
{
    prescribed("Count Early", 100, 940);
    prescribed("Count Late", 100, 950); // with the demo camp's own window-1 patient: 3 wait
    // The search shows one name, but the count agreed to covers the whole queue, which is three at
    // this point.
    EXPECT_EQ(names(window(100, "late")), std::vector<std::string>{"Count Late"});
    prescribed("Count Arrived", 100, 960);

    // The desk agreed to 3, but the patient who has just arrived makes it 4, so the sizes differ.
    const Answer refused = batch("100", "", 3);
    EXPECT_EQ(refused.status, 406);
    EXPECT_EQ(refused.body["message"],
              "NotAcceptableError: Window 1 Now Has 4 Slips To Print, Not 3 Slips: Nothing "
              "Was Printed, Check The Queue And Print Again");
    // The refusal must leave no trace: all four still wait and no batch is recorded.
    EXPECT_EQ(names(window(100)).size(), 4u);
    EXPECT_TRUE(batches("100").body["data"]["docs"].empty());
    // Four slips are waiting, so "4" is refused for being a string and not for its value; 0 is
    // below the smallest size, and 2.5 is not a whole number.
    for (const Json &count : {Json("4"), Json(0), Json(2.5)})
        EXPECT_EQ(batch("100", "", count).body["message"],
                  "NotAcceptableError: slipCount Must Be The Number Of Slips Asked About, From 1")
            << count.dump();

    const Answer agreed = batch("100", "", 4);
    ASSERT_EQ(agreed.status, 200) << agreed.raw;
    EXPECT_EQ(agreed.body["message"], "Print Batch Created (4 Prescriptions)");
    EXPECT_EQ(stored("PrintBatch", agreed.body["data"])["slipCount"], 4);
    EXPECT_TRUE(names(window(100)).empty());
}

TEST_F(PharmacyWindowsTest, AWindowAccountListsAndPrintsOnlyItsOwnWindow)
{
    // Holds the page of window 1 alone. The two accounts after it hold only the home page and
    // differ in their activity controls, which decide whose batches they may see.
    const std::string windowOne = server.tokenForLevel(tenancy::pageControls({"pharmacyWindow1"}),
                                                       tenancy::activityControls({}, 0, 0), tenancy::Custom);
    const std::string sidePanelOfOne =
        server.tokenForLevel(tenancy::pageControls({"home"}), tenancy::activityControls({}, 9, 0), tenancy::Custom);
    const std::string sidePanelOfTwo =
        server.tokenForLevel(tenancy::pageControls({"home"}), tenancy::activityControls({}, 1, 10), tenancy::Custom);
    // Must be made before the cases, since two of them ask for this batch and its list. It also
    // empties window 200, so the refusal of a further batch there shows that access is checked
    // before the queue.
    const std::string windowTwoBatch = batch("200").body["data"]; // the demo camp's window-2 patient
    // The message is kept without the "NotAcceptableError: " prefix, which the loop adds.
    struct Case
    {
        std::string what;
        Answer answer;
        std::string message;
    };
    // The requests are sent while this array is being built, in the order written; the loop
    // afterwards only compares the answers.
    const Case cases[] = {
        {"another window's batch", batch("200", windowOne), "Limited Access!"},
        {"another window's list", window(300, "", windowOne), "Limited Access!"},
        {"the videography list",
         server.post("custom/getWindowsData",
                     {{"useWhere", {{"$and", {{{"isVideoGraphyRequired", true}}}}}}, {"usePage", 1}}, windowOne),
         "Limited Access!"},
        {"a list naming no window",
         server.post("custom/getWindowsData", {{"useWhere", {{"status", 1}}}, {"usePage", 1}}, windowOne),
         "The List Must Name A Window (rxWindow 100, 200 Or 300) Or Videography"},
        {"an unknown window", batch("400", windowOne), "window Must Be \"100\", \"200\" Or \"300\""},
        {"an unknown document",
         server.post("share/getPdf", {{"selectedType", "tokenSlip"}, {"batchId", "x"}}, pharmacy),
         "Unknown Document \"tokenSlip\""},
        {"another window's batch list", batches("200", windowOne), "Limited Access!"},
        {"another window's batch document", document(windowTwoBatch, windowOne), "Limited Access!"},
        {"a batch document for the side panel of another window", document(windowTwoBatch, sidePanelOfOne),
         "Limited Access!"},
    };
    for (const Case &c : cases) {
        // Missing access is answered with 406, the same status as a malformed request, so only the
        // message tells them apart.
        EXPECT_EQ(c.answer.status, 406) << c.what << ": " << c.answer.raw;
        EXPECT_EQ(c.answer.body["message"], "NotAcceptableError: " + c.message) << c.what;
    }
    // A filter of its own cannot widen a window's list past its queue.
    const Answer widened = server.post(
        "custom/getWindowsData", {{"useWhere", {{"$and", {{{"rxWindow", 100}}, {{"isPrinted", true}}}}}}}, windowOne);
    EXPECT_TRUE(names(widened).empty());
    // Besides showing that the account may print its own window, this creates the one batch that
    // the next list has to contain.
    EXPECT_EQ(batch("100", windowOne).status, 200);
    // Its own window's batches, and another window's for the side panel list of that window.
    EXPECT_EQ(batches("100", windowOne).body["data"]["docs"].size(), 1u);
    EXPECT_EQ(batches("200", sidePanelOfTwo).body["data"]["docs"].size(), 1u);
    EXPECT_FALSE(pdf(windowTwoBatch, sidePanelOfTwo).empty());
}

TEST_F(PharmacyWindowsTest, SlipsAreOnePagePerPrescriptionInThePatientsLanguageAndReprintTheSame)
{
    // The id is kept because this patient is changed after printing, to show that the batch does
    // not follow him.
    const std::string hindi = prescribed("Slip Hindi", 300, 960, {{"preferredLanguage", "HINDI"}});
    prescribed("Slip Punjabi", 300, 961, {{"preferredLanguage", "PUNJABI"}});
    prescribed("Slip English", 300, 962, {{"preferredLanguage", "ENGLISH"}});
    const std::string admin = server.loginAdmin();
    const Answer created = batch("300", admin);
    ASSERT_EQ(created.status, 200) << created.raw;
    const std::string batchId = created.body["data"];

    const std::string first = pdf(batchId, admin);
    ASSERT_TRUE(first.starts_with("%PDF-"));
    // The patient's next visit and a corrected catalogue do not change the printed batch.
    store.updateRaw("Patient", hindi, {{"tokenNoDisplay", "999"}, {"rxNoDisplay", "999"}, {"patientName", "Renamed"}});
    store.updateRaw("MedicineInfo", medicine, {{"cabinDataHindi", "बदला हुआ नाम"}});
    // The comparison is byte for byte, so anything in the document that varied from one request to
    // the next, such as the current time, would fail here.
    EXPECT_EQ(pdf(batchId, admin), first);

    const TemporaryFolder folder;
    const auto file = folder.path() / "slips.pdf";
    std::ofstream(file, std::ios::binary) << first;
    const std::string info = runCommand("pdfinfo '" + file.string() + "'");
    // The surrounding line breaks and the exact padding make this match the whole line, so 14 or
    // 40 pages would not pass for 4.
    EXPECT_NE(info.find("\nPages:           4\n"), std::string::npos) << info; // the demo's window-3 patient too
    const std::string text = runCommand("pdftotext -layout '" + file.string() + "' -");
    // The search runs over the text of all pages together: it shows that each wording was printed
    // somewhere, not on which slip.
    for (const char *expected : {"अर्निका मोंटाना 200", "4 गोलियाँ दिन में तीन बार", "ਆਰਨਿਕਾ ਮੋਂਟਾਨਾ 200",
                                 "4 ਗੋਲੀਆਂ ਦਿਨ ਵਿੱਚ ਤਿੰਨ ਵਾਰ", "Arnica Montana 200", "4 pills three times a day",
                                 "Slip Hindi", "Avoid coffee", "Guru Nanak Free Homoeopathic Camp"})
        EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
    if (const char *shots = std::getenv("CURAVEL_SCREENSHOTS"))
        runCommand("pdftoppm -png -r 100 '" + file.string() + "' '" + shots + "/medicine-slip'");
}

TEST_F(PharmacyWindowsTest, APrescriptionCorrectedAfterPrintingIsPrintedAgainAsACorrection)
{
    const std::string patient = prescribed("Corrected Kaur", 100, 970);
    const std::string prescription = stored("Patient", patient)["currentPrescription"];
    // The batch holds two slips, the demo camp's patient first and this one second, which is where
    // slip number 2 further down comes from.
    const Answer printed = batch("100");
    ASSERT_EQ(printed.status, 200) << printed.raw;
    const std::string printedId = printed.body["data"];
    // Fetched before the correction, so that the document can be compared with it afterwards.
    const std::string printedDocument = pdf(printedId);

    const Answer corrected = modify(prescription, "1M", "Avoid coffee and onions");
    ASSERT_EQ(corrected.status, 200) << corrected.raw;
    // The part after the bar is added because the slip was already printed; the last change in
    // this test gets the first part alone.
    EXPECT_EQ(corrected.body["message"],
              "Timeline Info Updated Successfully | Corrected After Printing: Back In The Queue Of Window 1");
    const Json rows = window(100).body["data"]["docs"];
    // The batch had emptied the queue, so the single row is the corrected patient come back.
    ASSERT_EQ(rows.size(), 1u) << rows.dump();
    EXPECT_EQ(rows[0]["patientName"], "Corrected Kaur");
    EXPECT_EQ(rows[0]["correctedAfterPrinting"], true);
    EXPECT_EQ(rows[0]["patientPrescription"]["cabinPotency"], "1M");

    // The printed batch keeps its document and says which of its slips no longer holds.
    EXPECT_EQ(pdf(printedId), printedDocument);
    const Json listed = batches("100").body["data"]["docs"];
    ASSERT_EQ(listed.size(), 1u) << listed.dump();
    EXPECT_EQ(listed[0]["slipCount"], 2);
    ASSERT_EQ(listed[0]["firstTokens"].size(), 2u); // the demo camp's window-1 patient first
    EXPECT_EQ(listed[0]["firstTokens"][1], "970");
    // The braces make a list with one element. Slips count from 1 while firstTokens counts from 0,
    // so token 970 at index 1 is slip 2.
    EXPECT_EQ(listed[0]["supersededSlips"], Json{2});

    const Answer reprinted = batch("100");
    ASSERT_EQ(reprinted.status, 200) << reprinted.raw;
    EXPECT_EQ(reprinted.body["message"], "Print Batch Created (1 Prescription)");
    const std::string text = readPdf(pdf(reprinted.body["data"]), "corrected-slip").text;
    for (const char *expected : {"Corrected After Printing: Replaces The Slip Printed", "Arnica Montana (ARN) | 1M",
                                 "Avoid coffee and onions", "Slip 1 Of 1"})
        EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
    // Printing the correction clears the mark, so a later batch would not announce a replacement
    // again.
    EXPECT_EQ(stored("Patient", patient)["correctedAfterPrinting"], false);
    EXPECT_TRUE(window(100).body["data"]["docs"].empty());

    // A change the slip does not show (the visit's details) prints nothing again.
    const Answer detailsOnly = modify(prescription, "1M", "Avoid coffee and onions");
    // The potency and the note are the ones just printed, so the answer has no second part and the
    // patient stays out of the queue.
    EXPECT_EQ(detailsOnly.body["message"], "Timeline Info Updated Successfully");
    EXPECT_TRUE(window(100).body["data"]["docs"].empty());

    // One slip of a batch alone, keeping its number.
    const PdfText single = readPdf(pdf(printedId, "", 2));
    EXPECT_EQ(single.pages, 1);
    // A slip drawn alone keeps its place in the batch and does not become "Slip 1 Of 1".
    EXPECT_NE(single.text.find("Slip 2 Of 2"), std::string::npos) << single.text;
    EXPECT_NE(single.text.find("Corrected Kaur"), std::string::npos) << single.text;
    // Uses document() because a refusal is expected here and pdf() insists on status 200.
    const Answer past = document(printedId, pharmacy, 3);
    EXPECT_EQ(past.body["message"], "NotAcceptableError: This Batch Has 2 Slips") << past.raw.substr(0, 200);
}

TEST_F(PharmacyWindowsTest, ALongNoteIsPrintedWholeRunningOnToASecondPage)
{
    std::string note;
    while (note.size() < 900)
        note += "Take the pills half an hour before food, keep them away from strong smells. ";
    // The sentence is 76 characters long, so the loop stops at 12 copies, 912 characters. Cutting
    // to 900 ends the note in the middle of a word, and the search below needs that exact ending
    // to be on the page.
    note.resize(900);
    const std::string patient = prescribed("Long Note Singh", 200, 980);
    // The further medicines take up room on the slip as well. They are written before the batch is
    // made, so they belong to the first print and are no correction.
    store.updateRaw("Prescription", stored("Patient", patient)["currentPrescription"],
                    {{"specialInstructions", note},
                     {"sachitMedicine", "Sulphur"},
                     {"noOfSachit", "3"},
                     {"sachitPosology", posology},
                     {"vialMedicine", "Nux Vomica"},
                     {"vialRepeat", posology},
                     {"vialDays", 7}});
    const Answer created = batch("200");
    ASSERT_EQ(created.status, 200) << created.raw;
    // Slip 2, because the demo camp's window-2 patient comes first in the batch.
    const PdfText slip = readPdf(pdf(created.body["data"], "", 2), "long-note-slip");
    EXPECT_EQ(slip.pages, 2) << slip.text;
    // The note read on, past the footer of page 1 and the heading of page 2.
    std::string body;
    // Lines starting with "Rx#" are left out because they would interrupt the note where it
    // crosses the pages. The test strips whitespace first, which also removes the form feed
    // pdftotext puts before a new page.
    std::istringstream lines(slip.text);
    for (std::string line; std::getline(lines, line);)
        if (!withoutSpaces(line).starts_with("Rx#"))
            body += line;
    EXPECT_NE(withoutSpaces(body).find(withoutSpaces("Note : " + note)), std::string::npos) << slip.text;
    // An ellipsis would mean that some text had been cut short to fit.
    EXPECT_EQ(slip.text.find("…"), std::string::npos);
    EXPECT_NE(slip.text.find("Slip 2 Of 2 | Page 2 Of 2"), std::string::npos) << slip.text;
}

TEST_F(PharmacyWindowsTest, ThePatientsSlipLanguageIsChosenAtTheDeskAndDefaultsToTheCamps)
{
    const std::string admin = server.loginAdmin();
    // Registers over HTTP and not through the store, so the test covers what the endpoint does
    // with the language. A null language leaves the field out altogether, which is the case where
    // the default applies.
    const auto registered = [&](const std::string &name, const Json &language) {
        Json patient = {{"patientName", name}, {"distanceCategory", category}};
        if (!language.is_null())
            patient["preferredLanguage"] = language;
        return server.post("common/insertOne",
                           {{"useModel", "Patient"}, {"useMessage", "Patient Info"}, {"useData", patient}}, admin);
    };
    // Looks the patient up by name, so each name may be used only once in this test and must have
    // been registered successfully.
    const auto languageOf = [&](const std::string &name) {
        return store.findRaw("Patient", {{"patientName", name}})->value("preferredLanguage", "");
    };
    ASSERT_EQ(registered("Camp Default", nullptr).status, 200);
    EXPECT_EQ(languageOf("Camp Default"), "PUNJABI");
    ASSERT_EQ(registered("Chose English", "ENGLISH").status, 200);
    EXPECT_EQ(languageOf("Chose English"), "ENGLISH");
    // A language the slips do not offer is refused, not replaced by the default.
    EXPECT_EQ(registered("Chose French", "FRENCH").status, 406);

    const std::string id = store.findRaw("Patient", {{"patientName", "Chose English"}})->value("_id", "");
    const Answer edited = server.put(
        "common/updateOne",
        {{"useModel", "Patient"}, {"useData", {{"preferredLanguage", "HINDI"}}}, {"useUpdateWhere", id}}, admin);
    ASSERT_EQ(edited.status, 200) << edited.raw;
    EXPECT_EQ(languageOf("Chose English"), "HINDI");
}

TEST_F(PharmacyWindowsTest, ThePdfComesAsItsBytesWhenAskedForAndAsTheListOfByteValuesOtherwise)
{
    prescribed("Bytes Patient", 100, 970);
    const Answer created = batch("100");
    ASSERT_EQ(created.status, 200) << created.raw;
    const Json body = {{"selectedType", "medicineSlip"}, {"batchId", created.body["data"]}};
    // The document rebuilt from the list of byte values is the reference for both forms of the
    // answer.
    const std::string listed = pdf(body["batchId"]);
    ASSERT_TRUE(listed.starts_with("%PDF-"));
    struct Case
    {
        const char *accept;
        bool bytes;
    };
    // The first element names its type so that the list's type can be deduced; the others are bare
    // braces. Media types match in any letter case, q=0 rules a type out, and a wildcard does not
    // count as asking for the bytes.
    for (const Case c : {Case{"application/pdf", true},
                         {"application/json, APPLICATION/PDF;q=0.5", true},
                         {"application/pdf;q=0", false},
                         {"*/*", false},
                         {"application/json", false}}) {
        // The request goes through the client directly, with the full path and the token set by
        // hand, because it needs an Accept header of its own.
        Headers headers = bearer(pharmacy);
        headers.emplace_back("Accept", c.accept);
        const Answer answer = server.client().post("/curavel/_api/share/getPdf", body.dump(), headers);
        ASSERT_EQ(answer.status, 200) << c.accept;
        if (c.bytes) {
            EXPECT_EQ(answer.contentType, "application/pdf") << c.accept;
            EXPECT_EQ(answer.raw, listed) << c.accept;
        } else {
            EXPECT_EQ(answer.body["data"]["pdfServerBuffer"]["data"].size(), listed.size()) << c.accept;
        }
    }
}

TEST_F(PharmacyWindowsTest, ADocumentIsAnsweredWhileTheCampsWritersAreBusyAndItsReadIsEnteredAfter)
{
    const std::string patient = prescribed("Busy Patient", 200, 971);
    const Answer created = batch("200", server.loginAdmin());
    ASSERT_EQ(created.status, 200) << created.raw;
    const std::string batchId = created.body["data"];

    // Two signals set the order of the threads: `holding` says that the write is made and its
    // transaction still open, `answered` that the document has arrived.
    std::promise<void> holding, answered;
    std::future<void> answer = answered.get_future();
    bool answeredMeanwhile = false;
    std::thread writer([&] {
        store.transaction([&] {
            store.updateRaw("Patient", patient, {{"district", "moga"}});
            holding.set_value();
            // Waiting inside the transaction keeps it open while the document is requested. If the
            // document had to wait for the writer, the ten seconds would run out, the transaction
            // would end and the test would fail instead of hanging.
            answeredMeanwhile = answer.wait_for(std::chrono::seconds(10)) == std::future_status::ready;
        });
    });
    // Without this wait the document could be requested before the transaction has begun, and the
    // test would prove nothing.
    holding.get_future().wait();
    // EXPECT lets the test run on to the join after a failure; returning here with the thread
    // still joinable would end the whole process.
    EXPECT_TRUE(pdf(batchId).starts_with("%PDF-"));
    answered.set_value();
    // The flag is a plain bool written by the other thread, so it may be read only after the join.
    writer.join();
    EXPECT_TRUE(answeredMeanwhile);

    const auto entries = store.auditEntries({.recordId = batchId});
    // The action ties the entry to the request for the document, so a print entry made under
    // another action would not be enough.
    EXPECT_TRUE(std::any_of(entries.begin(), entries.end(), [](const audit::Entry &entry) {
        return entry.change == "print" && entry.who.action == "share/getPdf";
    }));
    // The audit as a whole must still verify after a read was entered while a writer was at work.
    EXPECT_FALSE(store.verifyAudit().problem);
}

} // namespace
