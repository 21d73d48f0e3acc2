/*
 * Tests forms on two levels without a server. Some tests work on a FormModel or a single FormField
 * and check values, errors and focus requests; the others hand the model in m_form to show(),
 * which draws it in a window, then send keys to that window and compare the model with the drawn
 * items. A list of field definitions becomes the model, the model feeds the layout, and what is
 * typed comes back into the model. The QML engine is shared by all tests, while form and scene
 * belong to one test and are taken down in cleanup(), scene first.
 */
#include "catalogues/session_choices.h"
#include "forms/fields/form_group.h"
#include "forms/fields/form_model.h"
#include "routes/app_startup.h"
#include "support/gallery_shot.h"
#include "support/quick_items.h"
#include "support/themed_window.h"
#include "theme/app_responsive.h"

#include <QAbstractItemModelTester>
#include <QCborArray>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QtQml/qqmlextensionplugin.h>
#include <QtTest>

#include <memory>

// Keeps the statically linked QML module in the program, so that the engine can load the form
// components by name.
Q_IMPORT_QML_PLUGIN(CuravelPlugin)

namespace {

using FormValidators::required;

// A prescription put together at run time: the patient's fields, then the repeatable medicine rows.
QList<FormField::Definition> prescription()
{
    // The order matters: patientName is field 0, visitDate is 1 and the medicines appended below
    // are 2, the number a focus request carries. Settings that are not named keep their defaults.
    QList<FormField::Definition> fields{
        {.name = "patientName", .label = "Name", .validators = {required()}, .parts = 2},
        {.name = "visitDate", .label = "Visit", .kind = FormField::Date, .value = "2026-12-14", .parts = 2},
    };
    // The group starts without rows, so with minRows at 1 an untouched form does not validate
    // until a row has been added.
    FormField::Definition medicines{
        .name = "medicines", .label = "Medicines", .kind = FormField::Group, .minRows = 1, .addLabel = "Add Medicine"};
    // Each row becomes a form of its own with these four fields, counted from 0, so days is field
    // 3 of its row. The medicine field stores the id, such as "m1", and not the name shown.
    medicines.rowFields = {
        {.name = "medicine",
         .label = "Medicine",
         .hint = "Select Medicine",
         .kind = FormField::SearchChoice,
         .validators = {required()},
         .parts = 4,
         .searchChoices = {SessionChoices::searchable("m1", "arnica montanaam", "Arnica Montana", "AM"),
                           SessionChoices::searchable("m2", "belladonnabell", "Belladonna", "BELL")}},
        {.name = "potency", .label = "Potency", .capitalizeWords = true, .validators = {required()}, .parts = 4},
        {.name = "posology",
         .label = "Posology",
         .kind = FormField::Choice,
         .choices = {"OD", "BD", "TDS"},
         .validators = {required()},
         .parts = 4},
        {.name = "days",
         .label = "Days",
         .keyboard = FormField::Number,
         .digitsOnly = true,
         .validators = {FormValidators::wholeNumberBetween(1, 90, "Days")},
         .parts = 4,
         .holds = FormField::Holds::Number},
    };
    // The definition is copied into the list, so its row fields have to be complete by now.
    fields.append(medicines);
    return fields;
}

// Fills all four fields of a row. `medicine` is the id of a choice, and the posology is fixed to
// "BD" because no test varies it here. An empty `days` leaves the row invalid on purpose.
void fillRow(FormModel &row, const QString &medicine, const QString &potency, const QString &days)
{
    row.field("medicine")->edit(medicine);
    row.field("potency")->edit(potency);
    row.field("posology")->edit("BD");
    row.field("days")->edit(days);
}

} // namespace

// Forms as their views draw them: typed values, repeatable groups, the focus and scroll to the first
// invalid field, and the keyboard in the fields and the manual-age sheet.
class TestForms : public QObject
{
    Q_OBJECT

    std::unique_ptr<QQmlEngine> m_engine;
    std::unique_ptr<FormModel> m_form; // outlives the scene that shows it
    // Declared last, so it is destroyed before the form and the engine it depends on.
    std::unique_ptr<QObject> m_scene;

    // Null until show() has built the scene. item() and object() go through it, so they may be
    // called only after show().
    QQuickWindow *window() const { return qobject_cast<QQuickWindow *>(m_scene.get()); }
    QQuickItem *item(const QString &name) const { return findItem(window()->contentItem(), name); }
    // Returns a plain QObject, which is enough to read properties such as "opened" from the
    // calendar, the sheet and the suggestion list.
    QObject *object(const QString &name) const { return findObject(window()->contentItem(), name); }

    // The form in a scrolling area of a window `size` big; Enter in a field counts in `accepted`.
    void show(QSize size)
    {
        QQmlComponent component(m_engine.get());
        // The layout keeps 12 pixels free on both sides: a window 1280 wide gives it 1256. The
        // content height follows the layout, so a form taller than the window can be scrolled.
        component.setData(themedWindow("required property FormModel form; property int accepted\n"
                                       "Flickable { id: scroller; objectName: 'formScroller'; anchors.fill: parent\n"
                                       "contentHeight: layout.implicitHeight + 40\n"
                                       "FormLayout { id: layout; x: 12; y: 12; width: scroller.width - 24\n"
                                       "form: win.form; flickable: scroller; onAccepted: win.accepted++ } }"),
                          QUrl("qrc:/forms.qml"));
        // `form` is a required property, so it has to be passed while the object is created;
        // setting it afterwards would be too late. The caller owns the new object, hence the smart
        // pointer.
        m_scene.reset(component.createWithInitialProperties({{"form", QVariant::fromValue(m_form.get())}}));
        QVERIFY2(m_scene, qPrintable(component.errorString()));
        window()->resize(size);
        // The width is held in a shared instance that the test sets to match the window. cleanup()
        // puts it back to 0 so that the next test does not inherit it.
        AppResponsive::instance().setWidth(size.width());
        // Focus and key events need a window that is really on screen, so the tests go on only
        // after it is exposed.
        QVERIFY(QTest::qWaitForWindowExposed(window()));
    }

    // Types plain ASCII into whatever has the focus.
    void typeKeys(const QString &text)
    {
        // Keys go to the window and not to a fixed item. If the focus moves in the middle of the
        // text, the remaining keys follow it.
        for (const QChar c : text)
            QTest::keyClick(window(), c.toLatin1());
    }

private slots:
    void initTestCase()
    {
        // The offscreen platform is drawn without a graphics card, so the software renderer is
        // chosen. This has to happen before the first window is created.
        if (QGuiApplication::platformName() == "offscreen")
            QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
        m_engine = std::make_unique<QQmlEngine>();
        prepareQmlEngine(*m_engine);
    }

    // Makes any warning, for example one from a QML binding, fail the test. Qt Test forgets this
    // setting after each test function, so it is repeated here and not made once in
    // initTestCase().
    void init() { QTest::failOnWarning(QRegularExpression(".*")); }

    void cleanup()
    {
        // The scene shows the form, so it goes first; the other way round its bindings would read
        // a destroyed model.
        m_scene.reset();
        m_form.reset();
        AppResponsive::instance().setWidth(0);
    }

    // Values are saved typed: numbers as numbers (null while empty), the rest as their texts, a
    // group as one object per row.
    void valuesAreTyped()
    {
        FormModel form(prescription());
        form.field("patientName")->edit("Asha Rani");
        FormGroup *medicines = form.field("medicines")->group();
        // Entered as the text "07" and saved as the number 7, because days holds a number.
        fillRow(*medicines->addRow({}), "m1", "200c", "07");
        // Fills the row through its starting values and leaves out days, which is therefore saved
        // as null and not as 0 or an empty text.
        medicines->addRow({{"medicine", "m2"}, {"potency", "30C"}, {"posology", "OD"}});

        const QCborMap values = form.values();
        QCOMPARE(values.value("patientName"), QCborValue("Asha Rani"));
        QCOMPARE(values.value("visitDate"), QCborValue("2026-12-14"));
        QCOMPARE(
            values.value("medicines").toArray(),
            QCborArray(
                {QCborMap{{"medicine", "m1"}, {"potency", "200c"}, {"posology", "BD"}, {"days", 7}},
                 QCborMap{{"medicine", "m2"}, {"potency", "30C"}, {"posology", "OD"}, {"days", QCborValue(nullptr)}}}));
        QVERIFY(!form.validate()); // the second row has no days
        QCOMPARE(medicines->rows().at(1)->field("days")->error(), "Days must be a whole number from 1 to 90.");
    }

    // Two rows added, the first removed; the remaining row lacks its days, which stops the save and
    // asks for the focus on that field of that row.
    void medicineRowsAreAddedRemovedAndChecked()
    {
        FormModel form(prescription());
        form.field("patientName")->edit("Asha Rani");
        FormGroup *medicines = form.field("medicines")->group();
        // Watches the group as a list model during the whole test and reports a failure if the
        // signals and the row count do not fit together when rows are added or removed.
        QAbstractItemModelTester tester(medicines, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QSignalSpy formFocus(&form, &FormModel::focusRequested);

        QVERIFY(!form.validate());
        QCOMPARE(form.field("medicines")->error(), "Add at least one row under Medicines.");
        // Exactly one request, for field 2: the name is filled in, so the empty medicines group is
        // the first invalid field.
        QCOMPARE(formFocus, QList<QVariantList>({{2}}));

        medicines->addEmptyRow();
        medicines->addEmptyRow();
        QCOMPARE(medicines->count(), 2);
        // Adding a row clears the error at once, without another validation.
        QCOMPARE(form.field("medicines")->error(), "");
        fillRow(*medicines->rows().at(0), "m1", "200C", "7");
        fillRow(*medicines->rows().at(1), "m2", "30C", "");
        // The second row moves up to index 0. Its potency "30C" shows that the right one was
        // removed.
        medicines->removeRow(0);
        QCOMPARE(medicines->count(), 1);
        QCOMPARE(medicines->rows().at(0)->field("potency")->value(), "30C");

        // Attached after the removal, because the spy has to listen to the row that is left. The
        // request comes from that row's own form and carries 3, its days field.
        QSignalSpy rowFocus(medicines->rows().at(0), &FormModel::focusRequested);
        QVERIFY(!form.validate());
        QCOMPARE(rowFocus, QList<QVariantList>({{3}}));
        QCOMPARE(medicines->rows().at(0)->field("days")->error(), "Days must be a whole number from 1 to 90.");

        // 12 lies between 1 and 90, the last thing that kept the form from being valid.
        medicines->rows().at(0)->field("days")->edit("12");
        QVERIFY(form.validate());
        QCOMPARE(form.values().value("medicines").toArray(),
                 QCborArray({QCborMap{{"medicine", "m2"}, {"potency", "30C"}, {"posology", "BD"}, {"days", 12}}}));
    }

    // The medicine rows as a page draws them, at a desktop and a narrow width: Tab and Enter reach the
    // add and remove buttons; a row's missing value stops the save, and the page scrolls to that
    // field and gives it the focus.
    void medicineRowsAreDrawnAndKeyboardUsable_data()
    {
        // Both widths run through the same steps, since the layout may arrange the fields
        // differently while the order of the keyboard focus has to hold.
        QTest::addColumn<int>("width");
        QTest::newRow("desktop") << 1280;
        QTest::newRow("narrow") << 700;
    }

    void medicineRowsAreDrawnAndKeyboardUsable()
    {
        QFETCH(int, width);
        m_form = std::make_unique<FormModel>(prescription());
        FormGroup *medicines = m_form->field("medicines")->group();
        // Three complete rows make the form taller than the 420 pixel window, so the page really
        // has to scroll later on.
        for (int i = 0; i < 3; ++i)
            fillRow(*medicines->addRow({}), "m1", "200C", "7");
        show(QSize(width, 420));

        // The name is typed in so that the validation further down does not stop at this field but
        // reaches the rows.
        item("patientNameInput")->forceActiveFocus();
        typeKeys("Asha");
        // The add button comes after the last row's fields and its remove button.
        QQuickItem *add = item("medicinesAdd");
        // The limit of 40 ends the loop if the button is never reached; the check after it then
        // fails instead of the test hanging.
        for (int tabs = 0; tabs < 40 && !add->hasActiveFocus(); ++tabs)
            QTest::keyClick(window(), Qt::Key_Tab);
        QVERIFY(add->hasActiveFocus());
        QTest::keyClick(window(), Qt::Key_Return);
        QCOMPARE(medicines->count(), 4);
        // The new row has index 3, and the focus jumps to its first field so that typing can go on
        // there.
        QTRY_VERIFY(findItem(item("medicinesRow3"), "medicineInput")->hasActiveFocus());
        // Left without days, this becomes the one invalid row. Once row 0 is removed below, it is
        // found at index 2.
        fillRow(*medicines->rows().at(3), "m2", "30C", "");

        QQuickItem *remove = item("medicinesRemove0");
        QVERIFY(remove->activeFocusOnTab());
        remove->forceActiveFocus();
        QTest::keyClick(window(), Qt::Key_Return);
        QCOMPARE(medicines->count(), 3);
        // The drawn row is removed later than the model's row, so its disappearance is waited for.
        QTRY_VERIFY(!item("medicinesRow3"));

        auto *scroller = qobject_cast<QQuickItem *>(object("formScroller"));
        // Back to the top first, so that the position checked below comes from the validation and
        // not from earlier focus changes.
        scroller->setProperty("contentY", 0);
        QVERIFY(!m_form->validate()); // what Save does
        QQuickItem *days = findItem(item("medicinesRow2"), "daysInput");
        QTRY_VERIFY(days->hasActiveFocus());
        // Measured against the visible area and not the scrolled content. The field is fully in
        // view when its top is at least 0 and its bottom is within the height: a field 40 high in
        // an area of 420 may start at 380 at most.
        const qreal top = days->mapToItem(scroller, QPointF(0, 0)).y();
        QVERIFY2(top >= 0 && top + days->height() <= scroller->height(), qPrintable(QString::number(top)));
        QCOMPARE(findItem(item("medicinesRow2"), "daysError")->property("text").toString(),
                 "Days must be a whole number from 1 to 90.");
        QVERIFY(saveGalleryShot(window(), QStringLiteral("form-medicine-rows-%1").arg(width)));
    }

    // The calendar takes a typed day when it is a real one no later than today, and a typed year.
    void calendarTakesATypedDayAndYear_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("value");
        // Days are typed as day, month, year and stored as year, month, day. The refused cases
        // expect the starting value 1980-01-01 unchanged.
        QTest::newRow("a day") << "15-08-1990"
                               << "1990-08-15";
        QTest::newRow("no such day") << "31-02-1990"
                                     << "1980-01-01";
        // Worked out from today's date, so the day lies in the future whenever the test is run.
        QTest::newRow("tomorrow") << QDate::currentDate().addDays(1).toString("dd-MM-yyyy") << "1980-01-01";
    }

    void calendarTakesATypedDayAndYear()
    {
        QFETCH(QString, typed);
        QFETCH(QString, value);
        m_form = std::make_unique<FormModel>(
            QList<FormField::Definition>{{.name = "patientDob", .kind = FormField::Date, .value = "1980-01-01"}});
        show(QSize(1280, 700));
        item("patientDobInput")->forceActiveFocus();
        QTest::keyClick(window(), Qt::Key_Space);
        QObject *calendar = object("patientDobCalendar");
        QTRY_VERIFY(calendar->property("opened").toBool());
        // On opening, the focus goes to the box for a typed day. The test waits for that, as it
        // would otherwise take the focus away from the year again.
        QTRY_VERIFY(item("patientDobCalendarTyped")->hasActiveFocus());

        QQuickItem *year = item("patientDobCalendarYear");
        year->forceActiveFocus();
        // Cleared first, because typed keys are added to the year already shown.
        year->setProperty("text", "");
        typeKeys("1975");
        QTest::keyClick(window(), Qt::Key_Return);
        // The year changes what the calendar shows, not the field: in the refused cases below the
        // value is still 1980-01-01.
        QCOMPARE(calendar->property("year").toInt(), 1975);

        item("patientDobCalendarTyped")->forceActiveFocus();
        item("patientDobCalendarTyped")->setProperty("text", "");
        typeKeys(typed);
        QTest::keyClick(window(), Qt::Key_Return);
        QCOMPARE(m_form->field("patientDob")->value(), value);
        // A day that is taken closes the calendar and a refused one leaves it open for another
        // try, so it must be visible exactly when the value has not changed.
        QTRY_COMPARE(calendar->property("visible").toBool(), value == "1980-01-01");
    }

    // A day typed into the field itself goes on in the calendar's day box, key after key.
    void dayTypedIntoTheFieldIsTaken()
    {
        m_form = std::make_unique<FormModel>(
            QList<FormField::Definition>{{.name = "patientDob", .kind = FormField::Date, .value = "1980-01-01"}});
        show(QSize(1280, 700));
        item("patientDobInput")->forceActiveFocus();
        // The first key opens the calendar and the others arrive in its day box. A key lost on the
        // way would make the day incomplete and the value below wrong.
        typeKeys("15-08-1990");
        QTest::keyClick(window(), Qt::Key_Return);
        QCOMPARE(m_form->field("patientDob")->value(), "1990-08-15");
        QTRY_VERIFY(!object("patientDobCalendar")->property("visible").toBool());
    }

    void manualAgeIsTakenFromZeroTo120_data()
    {
        QTest::addColumn<QString>("years");
        QTest::addColumn<bool>("taken");
        // 0 and 120 are both allowed, 121 and -1 are the nearest values outside, and an empty text
        // is refused instead of being read as 0.
        QTest::newRow("newborn") << "0" << true;
        QTest::newRow("oldest") << "120" << true;
        QTest::newRow("one too many") << "121" << false;
        QTest::newRow("three centuries") << "303" << false;
        QTest::newRow("nothing") << "" << false;
        QTest::newRow("negative") << "-1" << false;
    }

    void manualAgeIsTakenFromZeroTo120()
    {
        QFETCH(QString, years);
        QFETCH(bool, taken);
        FormField dob({.name = "patientDob", .kind = FormField::Date, .value = "1980-01-01"});
        // The return value and the error text have to agree: an age is taken exactly when there is
        // no error for it.
        QCOMPARE(dob.applyManualAge(years), taken);
        QCOMPARE(FormField::manualAgeError(years).isEmpty(), taken);
        if (!taken)
            QCOMPARE(FormField::manualAgeError(years), "Age must be a whole number from 0 to 120.");
        // An age gives the first of January of the year that many years ago: in 2026, 120 becomes
        // 1906-01-01. For an empty text toInt() gives 0, but the year is not used when the age is
        // refused.
        const int year = QDate::currentDate().year() - years.toInt();
        QCOMPARE(dob.value(), taken ? QStringLiteral("%1-01-01").arg(year) : QStringLiteral("1980-01-01"));
    }

    // Tab reaches the age button and Enter opens its sheet, where Enter is Update; the arrows and
    // Enter choose a suggestion; Enter elsewhere in a field submits the form.
    void keyboardReachesTheAgeSheetAndTheSuggestions()
    {
        m_form = std::make_unique<FormModel>(QList<FormField::Definition>{
            {.name = "patientDob",
             .label = "Date Of Birth",
             .kind = FormField::Date,
             .value = "1980-01-01",
             .parts = 2,
             .actionIcon = QUrl("qrc:/Curavel/assets/icons/cake.svg")},
            {.name = "district", .label = "District", .kind = FormField::TypeAhead, .parts = 2},
        });
        show(QSize(1280, 600));

        item("patientDobInput")->forceActiveFocus();
        QTest::keyClick(window(), Qt::Key_Tab);
        QVERIFY(item("patientDobAction")->hasActiveFocus());
        QTest::keyClick(window(), Qt::Key_Return);
        QObject *sheet = object("manualAgeSheet");
        QTRY_VERIFY(sheet->property("opened").toBool());
        QCOMPARE(item("manualAgeCancel")->property("text").toString(), "Cancel");
        QCOMPARE(item("manualAgeUpdate")->property("text").toString(), "Update");
        // MixedCase draws the text as it is written, so the label reads "Update" and not "UPDATE".
        QCOMPARE(item("manualAgeUpdate")->property("font").value<QFont>().capitalization(), QFont::MixedCase);
        QVERIFY(saveGalleryShot(window(), "form-manual-age"));

        // The keys below follow the focus, so typing may start only when the sheet's input has it.
        QTRY_VERIFY(item("manualAgeInput")->hasActiveFocus());
        typeKeys("303");
        QCOMPARE(item("manualAgeError")->property("text").toString(), "Age must be a whole number from 0 to 120.");
        // Enter stands for Update here, but a wrong age keeps the sheet open and the date as it
        // was.
        QTest::keyClick(window(), Qt::Key_Return);
        QVERIFY(sheet->property("visible").toBool());
        QCOMPARE(m_form->field("patientDob")->value(), "1980-01-01");
        // Three steps back remove the three digits of "303"; one too few would leave "3" in front
        // of the 40.
        QTest::keyClick(window(), Qt::Key_Backspace);
        QTest::keyClick(window(), Qt::Key_Backspace);
        QTest::keyClick(window(), Qt::Key_Backspace);
        typeKeys("40");
        QCOMPARE(item("manualAgeError")->property("text").toString(), "");
        QTest::keyClick(window(), Qt::Key_Return);
        QTRY_VERIFY(!sheet->property("visible").toBool());
        QCOMPARE(m_form->field("patientDob")->value(),
                 QStringLiteral("%1-01-01").arg(QDate::currentDate().year() - 40));

        item("districtInput")->forceActiveFocus();
        typeKeys("lu");
        // Set by hand in place of a lookup, after the typing that would normally ask for it.
        m_form->field("district")->setSuggestions({"ludhiana", "lucknow"});
        QTRY_VERIFY(object("districtSuggestions")->property("opened").toBool());
        // Nothing is chosen when the list opens: the first Down goes to "ludhiana" and the second
        // to "lucknow".
        QTest::keyClick(window(), Qt::Key_Down);
        QTest::keyClick(window(), Qt::Key_Down);
        QTest::keyClick(window(), Qt::Key_Return);
        QCOMPARE(m_form->field("district")->value(), "lucknow");
        QCOMPARE(m_form->field("district")->suggestions(), QStringList());
        // The Enter that picked the suggestion must not submit the form as well. The list is
        // closed now, so the next Enter does, and the count goes from 0 to 1.
        QCOMPARE(m_scene->property("accepted").toInt(), 0);
        QTest::keyClick(window(), Qt::Key_Return);
        QCOMPARE(m_scene->property("accepted").toInt(), 1);
    }
};

QTEST_MAIN(TestForms)
#include "tst_forms.moc"
