// The list model QML views read records through: roles named after the fields, pages appended
// below the rows already shown, and the typed records kept for the controller; and the catalogues'
// models with the choice lists made of them.
#include "catalogues/catalogues.h"
#include "records/patient_records.h"
#include "records/record_list_model.h"
#include "support/records_fixtures.h"

#include <QAbstractItemModelTester>
#include <QtTest>

using namespace RecordFixtures;

// Each private slot is one test that QtTest calls by itself, and a slot whose name ends in _data
// fills the table for the test of the same name. The tests build their own models, so none depends
// on what another left behind.
class TestRecordsModel : public QObject
{
    Q_OBJECT

private slots:
    void exposesFieldsAsRoles();
    void appendsPagesWithoutReset();
    void convertsNestedRecordsForQml();
    void cataloguesReloadInPlaceWithTheirChoices_data();
    void cataloguesReloadInPlaceWithTheirChoices();
};

namespace {

// Builds typed records by sending the fixture through the real JSON reader and then changing only
// the name. The records therefore share one id and differ in patientName alone, which is what the
// tests below tell rows apart by.
QList<PatientInfo> patients(std::initializer_list<const char *> names)
{
    QList<PatientInfo> list;
    for (const char *name : names) {
        PatientInfo record = patientInfoFromJson(jsonList({patient()})).value().first();
        record.patientName = QString::fromUtf8(name);
        list.append(record);
    }
    return list;
}

// A reverse lookup from role name to role number. It gives -1 when no role has the name, which is
// how a test can assert that a role is absent.
int roleOf(const QAbstractItemModel &model, const QByteArray &name) { return model.roleNames().key(name, -1); }

// `rows` records read from `fixture`, with the ids "<prefix>0", "<prefix>1", ...; `vary` changes row i further.
template <class R>
QList<R> numbered(ReadResult<QList<R>> (*read)(QByteArrayView), const QCborMap &fixture, const QString &prefix,
                  int rows, const std::function<QCborMap(QCborMap, int)> &vary = {})
{
    // The records are encoded one by one and joined into a single list text, so they pass through
    // the reader as a server's list would. With rows 2 and prefix "p" the ids are "p0" and "p1";
    // with rows 0 the text is "[]" and the result is an empty list.
    QByteArrayList objects;
    for (int i = 0; i < rows; ++i) {
        const QCborMap record = edited(fixture, "_id", prefix + QString::number(i));
        // An empty `vary` tests as false, so the record is written with only its id changed.
        objects << json(vary ? vary(record, i) : record);
    }
    return read("[" + objects.join(',') + "]").value();
}

// The order matters: row i of the medicine catalogue gets entry i % 4, and the expected counts
// further down refer to these entries by position.
const QStringList medicineTypes{"CABIN MEDICINE", "CABIN POSOLOGY", "SACHIT POSOLOGY", "VIAL REPETITION"};

} // namespace

void TestRecordsModel::exposesFieldsAsRoles()
{
    std::unique_ptr<RecordListModel> model(RecordListModel::of<PatientInfo>());
    // The tester follows the model's signals and turns any breach of the item model contract into
    // a test failure. It is declared after the model, so it is destroyed first.
    QAbstractItemModelTester tester(model.get(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    model->setRecords(patients({"Harpreet"}));
    const QHash<int, QByteArray> roles = model->roleNames();
    QCOMPARE(roles.size(), 42); // the whole row plus one role per field
    // The JSON key "_id" is offered to QML as "id", and the raw key must not appear as a role.
    QVERIFY(roleOf(*model, "id") >= 0 && roleOf(*model, "_id") < 0);
    const QModelIndex first = model->index(0);
    QCOMPARE(first.data(roleOf(*model, "patientName")).toString(), QStringLiteral("Harpreet"));
    QCOMPARE(first.data(roleOf(*model, "id")).toString(), QStringLiteral("660000000000000000000001"));
    QCOMPARE(first.data(roleOf(*model, "tokenNo")).toLongLong(), 12);
    QCOMPARE(first.data(roleOf(*model, "checkInAt")).toDateTime(),
             QDateTime(QDate(2024, 3, 5), QTime(10, 19, 12), QTimeZone::utc()));
    QCOMPARE(first.data(RecordListModel::RecordRole).toMap(), model->get(0));
    QCOMPARE(model->get(0).value(QStringLiteral("complaints")).toString(), QStringLiteral("Knee pain"));
    // A row past the end gives an empty map instead of failing.
    QVERIFY(model->get(5).isEmpty());
}

void TestRecordsModel::appendsPagesWithoutReset()
{
    std::unique_ptr<RecordListModel> model(RecordListModel::of<PatientInfo>());
    QAbstractItemModelTester tester(model.get(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    model->setRecords(patients({"A", "B"}));
    // The spies start after the first two records are set, so they count only what the appends and
    // the clear cause.
    QSignalSpy resets(model.get(), &QAbstractItemModel::modelReset);
    QSignalSpy inserts(model.get(), &QAbstractItemModel::rowsInserted);
    QSignalSpy counts(model.get(), &RecordListModel::countChanged);

    model->appendRecords(patients({"C", "D", "E"}));
    // An empty page must stay silent: the counts below still expect a single insertion and a
    // single countChanged from the page before it.
    model->appendRecords(QList<PatientInfo>());

    QCOMPARE(resets.count(), 0);
    QCOMPARE(inserts.count(), 1);
    // Arguments 1 and 2 of rowsInserted are the first and last new row. Three records added below
    // two existing ones take rows 2 to 4.
    QCOMPARE(inserts.first().at(1).toInt(), 2);
    QCOMPARE(inserts.first().at(2).toInt(), 4);
    QCOMPARE(counts.count(), 1);
    QCOMPARE(model->count(), 5);
    QCOMPARE(model->records<PatientInfo>().at(4).patientName, QStringLiteral("E"));
    QCOMPARE(model->index(2).data(roleOf(*model, "patientName")).toString(), QStringLiteral("C"));

    model->clear();
    QCOMPARE(model->count(), 0);
    QCOMPARE(counts.count(), 2);
    // A cleared model must take records again, starting from row 0.
    model->appendRecords(patients({"F"}));
    QCOMPARE(model->records<PatientInfo>().first().patientName, QStringLiteral("F"));
}

void TestRecordsModel::convertsNestedRecordsForQml()
{
    PatientInfo patient = patients({"Harpreet"}).first();
    // An empty optional record has to reach QML as null, while the nested records that are present
    // become nested maps, followed here level by level.
    patient.doctor.reset();
    const QVariantMap row = toVariantMap(patient);
    QVERIFY(row.value(QStringLiteral("doctor")).isNull());
    const QVariantMap prescriber = row.value(QStringLiteral("prescribedBy")).toMap();
    const QVariantMap cabin = prescriber.value(QStringLiteral("cabinNumber")).toMap();
    QCOMPARE(cabin.value(QStringLiteral("staffName")).toString(), QStringLiteral("Cabin 2"));
    const QVariantMap level = cabin.value(QStringLiteral("accessLevel")).toMap();
    QCOMPARE(level.value(QStringLiteral("pageControls")).toMap().value(QStringLiteral("home")), QVariant(true));
    QVERIFY(cabin.value(QStringLiteral("otp")).isNull());
    QCOMPARE(row.value(QStringLiteral("distanceCategory")).toMap().value(QStringLiteral("limitToNew")).toLongLong(),
             300);
}

void TestRecordsModel::cataloguesReloadInPlaceWithTheirChoices_data()
{
    QTest::addColumn<QList<int>>("loads"); // the rows of each catalogue, load after load

    QTest::newRow("first load") << QList<int>{5};
    // Five rows followed by two makes the models drop rows, and the next case makes them grow from
    // one to eight; both must happen without a model reset.
    QTest::newRow("fewer rows") << QList<int>{5, 2};
    QTest::newRow("more rows") << QList<int>{1, 8};
    QTest::newRow("emptied") << QList<int>{3, 0};
}

void TestRecordsModel::cataloguesReloadInPlaceWithTheirChoices()
{
    QFETCH(QList<int>, loads);
    Catalogues catalogues(nullptr);
    const QList<RecordListModel *> models{catalogues.doctors(), catalogues.prescribers(),
                                          catalogues.distanceCategories(), catalogues.medicines()};
    // Testers and spies are QObjects, which cannot be copied or moved, so the vectors hold them by
    // pointer. They stay alive across all loads of a case, so the transitions between loads are
    // watched too.
    std::vector<std::unique_ptr<QAbstractItemModelTester>> testers;
    std::vector<std::unique_ptr<QSignalSpy>> resets;
    for (RecordListModel *model : models) {
        testers.push_back(
            std::make_unique<QAbstractItemModelTester>(model, QAbstractItemModelTester::FailureReportingMode::QtTest));
        resets.push_back(std::make_unique<QSignalSpy>(model, &QAbstractItemModel::modelReset));
    }

    for (const int rows : loads) {
        // The fixture is asked for cabin logins because the prescriber reader refuses a cabin
        // without them. The list is kept in a variable since its cabin id is needed for the filter
        // check.
        const QList<Prescriber> prescribers = numbered(prescriberFromJson, prescriber(true), "p", rows);
        catalogues.setRecords(numbered(doctorFromJson, doctor(), "d", rows),
                              numbered(distanceCategoryFromJson, distanceCategory(), "c", rows), prescribers);
        catalogues.setMedicines(
            numbered(medicineInfoFromJson, medicine("CABIN MEDICINE"), "m", rows, [](const QCborMap &record, int i) {
                return edited(record, "valueType", medicineTypes.at(i % 4));
            }));

        for (const RecordListModel *model : models) {
            QCOMPARE(model->count(), rows);
            if (rows > 0)
                QVERIFY(
                    model->index(rows - 1).data(roleOf(*model, "id")).toString().endsWith(QString::number(rows - 1)));
        }
        // Counts the rows i below `rows` with i % 4 equal to `type`. Five rows give 5 / 4 = 1 of
        // each type, plus one more for type 0, because the remainder 1 is greater than 0 only; so
        // 2, 1, 1, 1.
        const auto ofType = [rows](int type) { return rows / 4 + (rows % 4 > type ? 1 : 0); };
        QCOMPARE(catalogues.doctorChoices().size(), rows);
        QCOMPARE(catalogues.prescriberChoices().size(), rows);
        QCOMPARE(catalogues.cabinMedicineChoices().size(), ofType(0));
        QCOMPARE(catalogues.cabinPosologyChoices().size(), ofType(1));
        QCOMPARE(catalogues.cabinPosologyItems().size(), ofType(1));
        QCOMPARE(catalogues.sachitPosologyItems().size(), ofType(2));
        QCOMPARE(catalogues.vialRepetitionItems().size(), ofType(3));
        if (rows > 0)
            QCOMPARE(catalogues.prescriberFilterOf(prescribers.first().cabinNumber.id).size(), rows);
        // A cabin that no prescriber has gives an empty filter, whatever was loaded.
        QVERIFY(catalogues.prescriberFilterOf("another cabin").isEmpty());
    }
    // A reload changes rows in place, so a list keeps its place.
    for (const auto &spy : resets)
        QCOMPARE(spy->count(), 0);
}

// The guiless main creates a core application only, so the test needs no display.
QTEST_GUILESS_MAIN(TestRecordsModel)
#include "tst_records_model.moc"
