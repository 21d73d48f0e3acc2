/*
 * Drives the new patients' screen with clicks and keys as a user would, then checks both what the
 * app shows and what the server has stored. One server and one signed-in app are set up at the
 * start and shared by the test functions, which run in the order they are declared. Each function
 * therefore has to leave the list screen in front and unfiltered for the next one. The list is
 * compared with a count taken beforehand, so the size of the demo camp does not matter. The export
 * check unpacks the saved workbook and searches its XML.
 */
#include "catalogues/catalogues.h"
#include "navigation/app_navigator.h"
#include "navigation/main_binding.h"
#include "notices/notice_center.h"
#include "records/patient_records.h"
#include "screens/preRegister/pre_register_controller.h"
#include "support/app_driver.h"
#include "support/camp_server.h"
#include "support/quick_items.h"
#include "support/signed_in.h"
#include "theme/material_theme.h"

#include <QProcess>
#include <QRegularExpression>
#include <QXmlStreamReader>
#include <QtQml/qqmlextensionplugin.h>
#include <QtTest>

#include <memory>

// The QML module is linked in as a static plugin; without this reference its types would not be
// registered and no screen could load.
Q_IMPORT_QML_PLUGIN(CuravelPlugin)

namespace {

// Upper limit for waits that hang on a server answer. The QTRY macros poll and go on as soon as
// the condition holds, so a large value costs time only when a check fails.
constexpr int serverMs = 30000;

// Has the unzip program write a single entry to its standard output and returns those bytes. If
// the program cannot start or the entry is absent the result is empty, which the two readers below
// turn into no texts and zero rows.
QByteArray unzipEntry(const QString &file, const QString &entry)
{
    QProcess unzip;
    unzip.start(QStringLiteral("unzip"), {QStringLiteral("-p"), file, entry});
    unzip.waitForFinished();
    return unzip.readAllStandardOutput();
}

// Every text of a workbook, in the order it first appears.
QStringList workbookTexts(const QString &file)
{
    QStringList texts;
    QXmlStreamReader xml(unzipEntry(file, QStringLiteral("xl/sharedStrings.xml")));
    while (!xml.atEnd()) {
        // readElementText() also moves the reader past the closing tag, so the loop goes on with
        // the next text. atEnd() turns true on a parse error as well, so empty or broken input
        // ends the loop.
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == QLatin1String("t"))
            texts.append(xml.readElementText());
    }
    return texts;
}

int sheetRows(const QString &file)
{
    // The space after "row" keeps other tags that begin with the same letters, such as rowBreaks,
    // out of the count.
    return int(unzipEntry(file, QStringLiteral("xl/worksheets/sheet1.xml")).count("<row "));
}

} // namespace

// The new patients' screen and its form, against the real camp server and its demo camp.
class TestPreRegister : public QObject
{
    Q_OBJECT

    std::unique_ptr<CampServer> m_server;
    // Declared after the server, so it is destroyed before it, and the app does not outlive the
    // server it talks to.
    std::unique_ptr<AppDriver> m_app;

    static PreRegisterController *patients()
    {
        // Gives null when no controller is registered under this name or it has another type.
        // initTestCase() checks for that once; the other functions use the pointer without asking
        // again.
        return qobject_cast<PreRegisterController *>(MainBinding::instance().existing("PreRegisterController"));
    }

    QJsonObject storedPatient(const QString &name) const
    {
        // Reads the record back from the server, so a check on it concerns what was saved and not
        // what the screen shows. An empty object means that no such patient was found.
        return m_server->stored("Patient", {{"patientName", name}});
    }

    // A timeout here marks the test as failed but returns only from this helper, so the caller's
    // next lines still run.
    void waitForList() { QTRY_VERIFY_WITH_TIMEOUT(!patients()->tab1()->isLoading(), serverMs); }

private slots:
    void initTestCase()
    {
        // Must come before the app is built, so that the paths it asks for are the test locations
        // and not the user's own.
        QStandardPaths::setTestModeEnabled(true);
        START_CAMP_SERVER_FOR_CLIENT(m_server);
        m_app = std::make_unique<AppDriver>();
        QVERIFY(openSignedIn(*m_app, *m_server, m_server->demoUser(), "/pre-register"));
        QTRY_COMPARE(m_app->currentView(), "preRegisterView");
        QVERIFY(patients());
        QTRY_VERIFY_WITH_TIMEOUT(!patients()->tab1()->isLoading() && patients()->tab1()->rows()->count() > 0, serverMs);
    }

    void cleanupTestCase() { m_app.reset(); }

    void patientIsAddedEditedAndDeletedThroughTheForm()
    {
        const int listed = patients()->tab1()->rows()->count();
        QVERIFY(m_app->click("addNewButton"));
        QTRY_COMPARE(m_app->currentView(), "commonAreaView");
        QCOMPARE(m_app->item("formPageTitle")->property("text").toString(), "New Patient Info");
        // Looks the item up again on each call, so it gives the message as it stands after the
        // latest key.
        const auto contactError = [&] { return m_app->item("contactNoError")->property("text").toString(); };
        QVERIFY(m_app->click("saveFormButton")); // the empty form shows its checks
        QCOMPARE(contactError(), "Value must be numeric.");
        QVERIFY(m_app->type("patientNameInput", "asha rani"));
        QVERIFY(m_app->type("favourNameInput", "ram lal"));
        QVERIFY(m_app->type("contactNoInput", "98140abc"));
        QCOMPARE(contactError(), "Value must have a length greater than or equal to 10");
        // Typing adds to what is there, and the letters of the entry before were dropped: 98140
        // and 123456 make 98140123456, eleven digits and one too many. The Backspace then leaves
        // 9814012345, which is exactly ten.
        QVERIFY(m_app->type("contactNoInput", "123456"));
        QCOMPARE(contactError(), "Value must have a length less than or equal to 10");
        QTest::keyClick(m_app->window(), Qt::Key_Backspace);
        QCOMPARE(contactError(), "");
        QCOMPARE(m_app->item("contactNoInput")->property("text").toString(), "9814012345");
        QVERIFY(m_app->click("additionalContactNoAction"));
        QCOMPARE(m_app->item("additionalContactNoInput")->property("text").toString(), "9814012345");
        QVERIFY(m_app->click("distanceCategoryChoice1"));

        // Without a district nothing is sent and the form stays.
        QVERIFY(m_app->click("saveFormButton"));
        // The save further down passes with nothing but the district added, so the other fields
        // are already acceptable here and the refusal is due to the district alone.
        QCOMPARE(lastToast(), "District Required");
        QCOMPARE(m_app->currentView(), "commonAreaView");
        QVERIFY(storedPatient("Asha Rani").isEmpty());

        // The district: typed text counts as it is; from three letters on the camp's districts are offered.
        QVERIFY(m_app->type("districtInput", "Lu"));
        QCOMPARE(patients()->form()->field("district")->suggestions(), QStringList());
        QVERIFY(m_app->type("districtInput", "dh"));
        QTRY_COMPARE_WITH_TIMEOUT(patients()->form()->field("district")->suggestions(), QStringList{"ludhiana"},
                                  serverMs);
        // Escape closes the suggestions only: the form and what was typed stay.
        QTRY_VERIFY(m_app->object("districtSuggestions")->property("opened").toBool());
        QTest::keyClick(m_app->window(), Qt::Key_Escape);
        // A popup's "opened" turns true only when its opening transition is over, and "visible"
        // turns false only when the closing one is. Both are therefore polled instead of being
        // compared right after the key.
        QTRY_VERIFY(!m_app->object("districtSuggestions")->property("visible").toBool());
        QCOMPARE(m_app->currentView(), "commonAreaView");
        QCOMPARE(m_app->item("districtInput")->property("text").toString(), "Ludh");
        QVERIFY(m_app->type("districtInput", "i"));
        QTRY_VERIFY(m_app->object("districtSuggestions")->property("opened").toBool());
        QVERIFY(m_app->click("districtSuggestion0"));
        QVERIFY(m_app->click("saveFormButton"));
        // The return to the list marks the end of the save. Reading the toast or the stored record
        // before it could still meet the state from before the server's answer.
        QTRY_COMPARE_WITH_TIMEOUT(m_app->currentView(), "preRegisterView", serverMs);
        QCOMPARE(lastToast(), "Patient Info Added Successfully");
        const QJsonObject added = storedPatient("Asha Rani");
        QCOMPARE(added.value("district").toString(), "ludhiana");
        QCOMPARE(added.value("favourOf").toString(), "S/O");
        QCOMPARE(added.value("patientType").toString(), "NEW");
        // The birth date, like the two values above it, was never touched in the form, so these
        // lines check its defaults. Only the start is compared, because a time may follow the
        // date.
        QVERIFY(added.value("patientDob").toString().startsWith("1980-01-01"));
        waitForList();
        QCOMPARE(patients()->tab1()->rows()->count(), listed + 1);

        // Edit: the district from the record; a manual age sets 1 January of that year.
        patients()->prepareInputForm("EDIT", added.value("_id").toString());
        QTRY_COMPARE(m_app->currentView(), "commonAreaView");
        QCOMPARE(m_app->item("districtInput")->property("text").toString(), "ludhiana");
        // Added to the loaded text, this gives "ludhiana east", which is saved below without
        // picking a suggestion.
        QVERIFY(m_app->type("districtInput", " east"));
        // The calendar closes with Escape; the cake button's sheet sets 1 January from an age.
        QVERIFY(m_app->click("patientDobInput"));
        QObject *calendar = m_app->object("patientDobCalendar");
        QVERIFY(calendar);
        QTRY_VERIFY(calendar->property("opened").toBool());
        QTest::keyClick(m_app->window(), Qt::Key_Escape);
        QTRY_VERIFY(!calendar->property("visible").toBool());
        QVERIFY(m_app->click("patientDobAction"));
        // The sheet's field may not exist until the sheet is shown, so the pointer is tested
        // before its visibility. After the update either a hidden or a removed field is accepted.
        QTRY_VERIFY(m_app->item("manualAgeInput") && m_app->item("manualAgeInput")->isVisible());
        QVERIFY(m_app->type("manualAgeInput", "40"));
        QVERIFY(m_app->click("manualAgeUpdate"));
        QTRY_VERIFY(!m_app->item("manualAgeInput") || !m_app->item("manualAgeInput")->isVisible());
        // The text is compared only up to the months, which depend on the day of the run. The
        // years are always 40, because a birthday on 1 January has already come in the current
        // year.
        QVERIFY(patients()->dobLabel().startsWith("Date Of Birth [Age : Years: 40, Months: "));
        QVERIFY(m_app->click("saveFormButton"));
        QTRY_COMPARE_WITH_TIMEOUT(m_app->currentView(), "preRegisterView", serverMs);
        QCOMPARE(lastToast(), "Patient Info Updated Successfully");
        const QJsonObject edited = storedPatient("Asha Rani");
        QCOMPARE(edited.value("district").toString(), "ludhiana east");
        QVERIFY(edited.value("patientDob")
                    .toString()
                    .startsWith(QString::number(QDate::currentDate().year() - 40) + "-01-01"));

        // Delete.
        waitForList();
        patients()->prepareInputForm("EDIT", added.value("_id").toString());
        QTRY_COMPARE(m_app->currentView(), "commonAreaView");
        QVERIFY(m_app->closeToasts()); // the last save's toast lies over the bar's end
        QVERIFY(m_app->click("deleteFormButton"));
        QTRY_COMPARE(NoticeCenter::instance().dialogMessage(), "You won't be able to revert this!");
        QVERIFY(m_app->click("alertConfirm"));
        QTRY_COMPARE_WITH_TIMEOUT(m_app->currentView(), "preRegisterView", serverMs);
        QCOMPARE(lastToast(), "Patient Info Deleted Successfully");
        QCOMPARE(storedPatient("Asha Rani").value("status").toInt(), 0);
        waitForList();
        QCOMPARE(patients()->tab1()->rows()->count(), listed);
    }

    // Every row carries its registration chip ("Regn # " on a desktop width, on the error colour for
    // the marked category); rows that show the same things are equally high; a search starts the list
    // at its top.
    void rowsShowTheirChipsAndASearchStartsAtTheTop()
    {
        waitForList();
        m_app->window()->resize(1280, 800);
        QQuickItem *rows = m_app->item("rowsTab1");
        QTRY_VERIFY(!rows->childItems().isEmpty());
        QTest::qWait(100);
        // Filled as the loop goes: the first row of a shape sets the height that later rows of the
        // same shape must match.
        QHash<QString, qreal> heightOf; // by what a row shows besides its texts
        int checked = 0;
        for (int index = 0; index < patients()->tab1()->rows()->count(); ++index) {
            QQuickItem *row = nullptr;
            // Called by name through the meta-object, since the list view's C++ class is not
            // public. Rows far outside the visible part have no item and give null, so they are
            // skipped.
            QMetaObject::invokeMethod(rows, "itemAtIndex", Q_RETURN_ARG(QQuickItem *, row), Q_ARG(int, index));
            if (!row)
                continue;
            const PatientInfo patient = patients()->tab1()->rows()->records<PatientInfo>().at(index);
            QQuickItem *chip = findItem(row, "registrationChip");
            QVERIFY(chip && chip->isVisible());
            QCOMPARE(chip->property("text").toString(), "Regn # " + patient.allocatedNoDisplay);
            const bool marked = patient.distanceCategory.id == Catalogues::markedDistanceCategory();
            QCOMPARE(chip->property("color").value<QColor>(),
                     marked ? MaterialTheme::instance().error() : MaterialTheme::instance().surface());
            // One digit for each optional part: "101" is a row with a token and a prescriber but
            // no doctor.
            const QString shape = QStringLiteral("%1%2%3")
                                      .arg(patient.tokenNo != 0)
                                      .arg(patient.doctor.has_value())
                                      .arg(patient.prescribedBy.has_value());
            // For a shape not met before, the default is the row's own height, so the comparison
            // passes and the height is then remembered.
            QCOMPARE(row->height(), heightOf.value(shape, row->height()));
            heightOf.insert(shape, row->height());
            ++checked;
        }
        // Without this the test would pass even if each row had been skipped, or if there had been
        // a single row with nothing to be compared with.
        QVERIFY(checked > 1);

        // The list has to be away from its top first, or the search could not be seen to bring it
        // back.
        QMetaObject::invokeMethod(rows, "positionViewAtEnd");
        QTRY_VERIFY(rows->property("contentY").toReal() > 0);
        QVERIFY(m_app->type("searchTab1", "a"));
        QTest::keyClick(m_app->window(), Qt::Key_Return);
        waitForList();
        // Compared with originY and not with 0, because a list view may shift the origin of its
        // content as rows are created and removed.
        QTRY_COMPARE(rows->property("contentY").toReal(), rows->property("originY").toReal());
        // Takes the search for "a" away again, so that the next function starts from the
        // unfiltered list.
        patients()->editSearch(0, "");
        waitForList();
    }

    void exportedWorkbookHoldsTheLoadedPatients()
    {
        waitForList();
        const QList<PatientInfo> &loaded = patients()->tab1()->rows()->records<PatientInfo>();
        QVERIFY(!loaded.isEmpty());
        // The export goes to $HOME/Downloads; a home of its own keeps it out of the real one.
        QTemporaryDir home;
        // Both variables stay set when the temporary folder is deleted at the end of this
        // function, which matters to a test function added after it.
        qputenv("HOME", home.path().toUtf8());
        qputenv("XDG_CONFIG_HOME", home.filePath("config").toUtf8());
        QVERIFY(m_app->closeToasts());
        QVERIFY(m_app->click("filterTab1"));
        QTRY_VERIFY(lastToast().startsWith("File Saved : "));
        const QString file = lastToast().mid(QStringLiteral("File Saved : ").size());
        // The folder is escaped because a path may hold characters with a meaning in a pattern,
        // such as dots. A matching name is NewPatients_12_2030-01-31.xlsx.
        QVERIFY(QRegularExpression("^" + QRegularExpression::escape(home.filePath("Downloads/NewPatients_")) +
                                   "\\d+_\\d{4}-\\d{2}-\\d{2}\\.xlsx$")
                    .match(file)
                    .hasMatch());

        // The sheet has three rows besides one for each patient, so 5 loaded patients make 8 rows.
        QCOMPARE(sheetRows(file), loaded.size() + 3);
        const QStringList texts = workbookTexts(file);
        for (const char *caption : {"New Patients", "Reg. #", "Patient Name", "Favour Name", "Age", "Contact",
                                    "Address", "Category", "Prescriber"})
            QVERIFY2(texts.contains(caption), caption);
        // The second argument is what a failure prints, so the report names the patient who is
        // absent from the workbook.
        for (const PatientInfo &patient : loaded)
            QVERIFY2(texts.contains(patient.patientName), qPrintable(patient.patientName));
    }
};

QTEST_MAIN(TestPreRegister)
#include "tst_pre_register.moc"
