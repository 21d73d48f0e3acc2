// The JSON conventions every reader shares, checked on the smallest records: strict syntax,
// integers that refuse fractions, kinds, duplicate and unknown keys, values kept as they came,
// and reading records straight out of a reply envelope.
#include "records/side_records.h"
#include "records/staff_records.h"
#include "support/records_fixtures.h"

#include <QtTest>

using namespace RecordFixtures;

class TestRecordsJson : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls a function ending in _data first, then runs its partner once for each row it
    // added.
    void refusesMalformedJson_data();
    void refusesMalformedJson();
    void checksIntegers_data();
    void checksIntegers();
    void namesTheFaultyKey_data();
    void namesTheFaultyKey();
    void readsEscapesAndSkipsUnknownKeys();
    void keepsAnyValuesAsWritten();
    void readsRecordsInsideAReply();
};

void TestRecordsJson::refusesMalformedJson_data()
{
    QTest::addColumn<QByteArray>("text");
    // One valid record in a list is the base for the damaged rows. QByteArray::replace edits in
    // place, hence the copies, and does nothing when its pattern is absent. The patterns therefore
    // depend on the fixture's values and key order: if those change, a row could go on to test
    // valid text.
    const QByteArray good = jsonList({liveWaiting()});
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("object instead of list") << json(liveWaiting());
    QTest::newRow("trailing comma in object") << QByteArray(good).replace("318}", "318,}");
    QTest::newRow("trailing comma in list") << QByteArray(good).replace("}]", "},]");
    // Dropping the last byte removes the closing bracket and leaves the record itself whole.
    QTest::newRow("unclosed list") << good.chopped(1);
    // The first value is complete here, so the reader has to look past its end to refuse the text.
    QTest::newRow("text after the value") << good + " []";
    QTest::newRow("single quotes") << QByteArray(good).replace("\"cabinName\"", "'cabinName'");
    QTest::newRow("raw newline in text") << QByteArray(good).replace("Cabin 2", "Cabin\n2");
    QTest::newRow("unknown escape") << QByteArray(good).replace("Cabin 2", "Cabin\\x2");
    QTest::newRow("lone surrogate") << QByteArray(good).replace("Cabin 2", "Cabin \\ud800");
    // Byte C3 opens a two-byte UTF-8 sequence, but 28 is a plain parenthesis and cannot continue
    // it.
    QTest::newRow("invalid utf-8") << QByteArray(good).replace("Cabin 2", "Cabin \xC3\x28");
    QTest::newRow("leading zero") << QByteArray(good).replace(":14", ":014");
    QTest::newRow("plus sign") << QByteArray(good).replace(":14", ":+14");
    QTest::newRow("bare word") << QByteArray(good).replace(":14", ":fourteen");
    QTest::newRow("comment") << QByteArray(good).replace("[{", "[/* */{");
}

void TestRecordsJson::refusesMalformedJson()
{
    QFETCH(QByteArray, text);
    const auto result = liveWaitingFromJson(text);
    QVERIFY(!result.ok());
    // Only the prefix is compared, which leaves the wording of syntax errors free to change.
    QVERIFY2(result.error().startsWith(u"LiveWaiting list: "), qPrintable(result.error()));
}

void TestRecordsJson::checksIntegers_data()
{
    QTest::addColumn<QByteArray>("number");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<qint64>("value");
    QTest::newRow("integer") << QByteArray("30") << true << qint64(30);
    QTest::newRow("negative") << QByteArray("-7") << true << qint64(-7);
    // Both ends of the qint64 range must survive exactly. A detour through double would round the
    // largest value up to 9223372036854775808.
    QTest::newRow("largest") << QByteArray("9223372036854775807") << true << std::numeric_limits<qint64>::max();
    QTest::newRow("smallest") << QByteArray("-9223372036854775808") << true << std::numeric_limits<qint64>::min();
    // The written form decides, not the numeric value: 30.0 and 3e1 are whole numbers, yet both
    // are refused. The value column is not read for refused rows.
    QTest::newRow("fraction of zero") << QByteArray("30.0") << false << qint64(0);
    QTest::newRow("fraction") << QByteArray("30.5") << false << qint64(0);
    QTest::newRow("exponent") << QByteArray("3e1") << false << qint64(0);
    QTest::newRow("beyond 64 bits") << QByteArray("9223372036854775808") << false << qint64(0);
    QTest::newRow("text") << QByteArray("\"30\"") << false << qint64(0);
    QTest::newRow("boolean") << QByteArray("true") << false << qint64(0);
}

void TestRecordsJson::checksIntegers()
{
    QFETCH(QByteArray, number);
    QFETCH(bool, accepted);
    QFETCH(qint64, value);
    QByteArray text = jsonList({liveWaiting()});
    // The key is part of the pattern, so no other field holding 14 is touched. For the exponent
    // row the text becomes "waitingCount":3e1.
    text.replace("\"waitingCount\":14", "\"waitingCount\":" + number);
    const auto result = liveWaitingFromJson(text);
    QCOMPARE(result.ok(), accepted);
    if (accepted)
        QCOMPARE(result.value().first().waitingCount, value);
    else
        QVERIFY2(result.error().startsWith(u"LiveWaiting list: [0].waitingCount must be an integer"),
                 qPrintable(result.error()));
}

void TestRecordsJson::namesTheFaultyKey_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("error");
    // The first record is intact and the second lacks the key, so the expected index [1] shows
    // that positions count from zero.
    QTest::newRow("missing") << jsonList({liveWaiting(), removed(liveWaiting(), "tokenTill")})
                             << "LiveWaiting list: [1].tokenTill is missing";
    QTest::newRow("null") << jsonList({edited(liveWaiting(), "cabinName", QCborValue(nullptr))})
                          << "LiveWaiting list: [0].cabinName must be text, got null";
    QTest::newRow("wrong kind") << jsonList({edited(liveWaiting(), "cabinNumber", 5002)})
                                << "LiveWaiting list: [0].cabinNumber must be text, got a number (5002)";
    // Appends a second tokenFrom before the closing brace. The reader must report it rather than
    // let either value win.
    QTest::newRow("twice") << QByteArray(jsonList({liveWaiting()})).replace("}]", ",\"tokenFrom\":1}]")
                           << "LiveWaiting list: [0].tokenFrom is given twice";
    // A single record has no list index, and the error joins the nested keys with a dot.
    QTest::newRow("nested") << json(edited(staff(), "accessLevel.pageControls", QCborArray{}))
                            << "SingleStaffInfo: accessLevel.pageControls must be an object, got a list";
}

void TestRecordsJson::namesTheFaultyKey()
{
    QFETCH(QByteArray, text);
    QFETCH(QString, error);
    // The first byte picks the reader: rows starting with a bracket are LiveWaiting lists, and the
    // nested row is one staff object.
    const QString got =
        text.startsWith('[') ? liveWaitingFromJson(text).error() : singleStaffInfoFromJson(text).error();
    QCOMPARE(got, error);
}

void TestRecordsJson::readsEscapesAndSkipsUnknownKeys()
{
    // The unknown key holds an object with a list inside, so skipping it means passing over a
    // whole nested value.
    QCborMap waiting = edited(liveWaiting(), "unusedByTheClient", QCborMap{{QStringLiteral("deep"), QCborArray{1, 2}}});
    // The name mixes a quote, a newline and characters that take two, three and four bytes in
    // UTF-8.
    waiting = edited(waiting, "cabinName", QStringLiteral("Cabin \"2\"\n\u00e9\u0a05 \U0001F600"));
    QByteArray text = jsonList({waiting});
    text.replace("\\n", "\\u000a").replace("\xF0\x9F\x98\x80", "\\ud83d\\ude00");
    const auto result = liveWaitingFromJson(text);
    QVERIFY2(result.ok(), qPrintable(result.error()));
    QCOMPARE(result.value().first().cabinName, QStringLiteral("Cabin \"2\"\n\u00e9\u0a05 \U0001F600"));
    // Encoding again gives the plain fixture with the new name: the unknown key is gone and the
    // escapes are back in the writer's usual form.
    QCOMPARE(encodeRecord(result.value().first()),
             json(edited(liveWaiting(), "cabinName", result.value().first().cabinName)));
}

void TestRecordsJson::keepsAnyValuesAsWritten()
{
    // Key z stands before a to expose sorting, and 30.0 beside 30 exposes a lost fraction mark.
    const QCborMap otp{{QStringLiteral("z"), 30.0},
                       {QStringLiteral("a"), 30},
                       {QStringLiteral("list"), QCborArray{1.5, nullptr, "x"}}};
    const QByteArray text = json(edited(staff(), "otp", otp));
    // Checks the input first; if the fixture writer had already changed the order or the numbers,
    // the round trip below would prove nothing.
    QVERIFY(text.contains("\"otp\":{\"z\":30.0,\"a\":30,\"list\":[1.5,null,\"x\"]}"));
    const auto result = singleStaffInfoFromJson(text);
    QVERIFY2(result.ok(), qPrintable(result.error()));
    QCOMPARE(encodeRecord(result.value()), text);
}

void TestRecordsJson::readsRecordsInsideAReply()
{
    const QByteArray docs = jsonList({printBatch(), edited(printBatch(), "printWindow", "300")});
    // Other keys stand before and after docs, so the reader must skip them on both sides of the
    // list it wants.
    const QByteArray reply =
        R"({"message":"Print Batch","data":{"hasNextPage":true,"docs":)" + docs + R"(,"nextPage":2}})";
    const auto page = readRecordList<PrintBatch>(reply, QLatin1StringView("PrintBatch"),
                                                 {QLatin1StringView("data"), QLatin1StringView("docs")});
    QVERIFY2(page.ok(), qPrintable(page.error()));
    QCOMPARE(page.value().size(), 2);
    QCOMPARE(page.value().last().printWindow, QStringLiteral("300"));

    // The replacement changes both records, and the error names docs[0] because the first fault
    // ends the reading. Its path starts at the top of the reply, not at the list.
    const QByteArray broken = QByteArray(reply).replace("\"status\":1,", "\"status\":1.0,");
    QCOMPARE(readRecordList<PrintBatch>(broken, QLatin1StringView("PrintBatch"),
                                        {QLatin1StringView("data"), QLatin1StringView("docs")})
                 .error(),
             QStringLiteral("PrintBatch list: data.docs[0].status must be an integer, got a number (1.0)"));
    // The stray comma comes after the list has closed, so the rest of the envelope must be parsed
    // too, even when docs is empty.
    QCOMPARE(readRecordList<PrintBatch>(R"({"data":{"docs":[]},"message":1,})", QLatin1StringView("PrintBatch"),
                                        {QLatin1StringView("data"), QLatin1StringView("docs")})
                 .ok(),
             false);
    // When a step of the path has the wrong kind, the error names that step, here data, and not
    // the docs below it.
    QCOMPARE(readRecordList<PrintBatch>(R"({"data":null})", QLatin1StringView("PrintBatch"),
                                        {QLatin1StringView("data"), QLatin1StringView("docs")})
                 .error(),
             QStringLiteral("PrintBatch list: data must be an object, got null"));
}

QTEST_GUILESS_MAIN(TestRecordsJson)
#include "tst_records_json.moc"
