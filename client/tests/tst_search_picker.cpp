/*
 * Tests the searchable picker on three levels: the functions that match, compare and show a
 * choice, SearchPickerModel working on a FormField without a window, and the QML field clicked and
 * typed into in a window. A choice is a map built by SessionChoices::searchable, and picking one
 * puts its id in the field, which then shows the choice's text. The window test keeps its engine,
 * field and scene in members. The engine is made once, while cleanup() drops the scene and then
 * the field after each test and resets the shared width and theme.
 */
#include "catalogues/session_choices.h"
#include "forms/fields/form_field.h"
#include "forms/fields/search_picker.h"
#include "forms/fields/search_picker_model.h"
#include "routes/app_startup.h"
#include "support/gallery_shot.h"
#include "support/quick_items.h"
#include "support/themed_window.h"
#include "theme/app_responsive.h"
#include "theme/material_theme.h"

#include <QAbstractItemModelTester>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtQml/qqmlextensionplugin.h>
#include <QtTest>

#include <memory>

// Brings the statically linked QML module into this program, so that the engine can find its
// types.
Q_IMPORT_QML_PLUGIN(CuravelPlugin)

using namespace SearchPicker;

namespace {

// The order matters, because tests address rows by index. Two names contain "kum", Ravi Kumar and
// Meena Kumari, and the window test counts on exactly these two.
QVariantList caseTakers()
{
    using SessionChoices::searchable;
    // The arguments are the id kept as the field's value, the lower-case text that is searched,
    // the shown text and an optional sub text.
    return {searchable("d1", "asha verma", "Asha Verma"), searchable("d2", "ravi kumar", "Ravi Kumar", "Cabin 2"),
            searchable("d3", "meena kumari", "Meena Kumari"),
            searchable("d4", "gurpreet singh", "Gurpreet Singh", "Cabin 4"),
            searchable("d5", "john mathew", "John Mathew")};
}

FormField::Definition caseTakerField()
{
    // Designated initializers must follow the order in which Definition declares its members. The
    // name is also the prefix of the QML object names used below, such as "doctorInput" and
    // "doctorRow1".
    return {.name = "doctor",
            .label = "Case Taker",
            .hint = "Select Case Taker",
            .kind = FormField::SearchChoice,
            .validators = {FormValidators::required()},
            .searchChoices = caseTakers()};
}

// Scene coordinates are what a simulated mouse click on the window expects.
QPoint centreOf(QQuickItem *item) { return item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint(); }

} // namespace

class TestSearchPicker : public QObject
{
    Q_OBJECT

    std::unique_ptr<QQmlEngine> m_engine;
    std::unique_ptr<FormField> m_field; // outlives the scene that shows it
    // Declared last and so destroyed first, before the field it shows and the engine that created
    // it.
    std::unique_ptr<QObject> m_scene;

    QQuickWindow *window() const { return qobject_cast<QQuickWindow *>(m_scene.get()); }
    // Usable only once m_scene holds a window, since window() gives null before that.
    QQuickItem *item(const QString &name) const { return findItem(window()->contentItem(), name); }

    void shoot(const QString &name) { QVERIFY(saveGalleryShot(window(), "search-picker-" + name)); }

private slots:
    void initTestCase()
    {
        // The renderer has to be chosen before the first Qt Quick window exists; the offscreen
        // platform gets the software one.
        if (QGuiApplication::platformName() == "offscreen")
            QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
        m_engine = std::make_unique<QQmlEngine>();
        prepareQmlEngine(*m_engine);
    }

    // Matches any warning. It's set before each test because Qt Test drops the pattern when a test
    // function ends.
    void init() { QTest::failOnWarning(QRegularExpression(".*")); }

    void cleanup()
    {
        // The scene goes first, as its bindings still read the field.
        m_scene.reset();
        m_field.reset();
        // The width and the theme live in singletons, so without this the next test would start
        // with the last row's values.
        AppResponsive::instance().setWidth(0);
        MaterialTheme::instance().setDark(true);
    }

    // The matching, sameness and shown text of a choice, and of its mainValue as a plain text.
    void choicesMatchCompareAndShow_data()
    {
        using SessionChoices::searchable;
        QTest::addColumn<QVariantMap>("choice");
        QTest::addColumn<QVariantMap>("other");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("matches");
        QTest::addColumn<bool>("same");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("textMatches");
        QTest::addColumn<bool>("sameText");

        const QVariantMap ravi = searchable("d2", "ravi kumar", "Ravi Kumar");
        // Same id with another name, while the namesake below has the same name with another id.
        // Together they show that choices are compared by id and plain texts by what they say.
        const QVariantMap renamed = searchable("d2", "ravi k.", "Ravi K.");
        const QVariantMap namesake = searchable("d9", "ravi kumar", "Ravi Kumar");
        // The searched text is the name with the abbreviation "am" joined to its end.
        const QVariantMap arnica = searchable("m1", "arnica montanaam", "Arnica Montana", "AM");
        QTest::newRow("lower case typed") << ravi << renamed << "kum" << true << true << "Ravi Kumar" << true << false;
        QTest::newRow("upper case typed")
            << ravi << namesake << "KUMAR" << true << false << "Ravi Kumar" << true << true;
        QTest::newRow("nothing typed") << ravi << ravi << "" << true << true << "Ravi Kumar" << true << true;
        QTest::newRow("no match") << ravi << ravi << "asha" << false << true << "Ravi Kumar" << false << true;
        // Ignoring case, "naAM" occurs in "arnica montanaam" but not in the shown "Arnica
        // Montana", so the choice matches and its plain text doesn't.
        QTest::newRow("found by its abbreviation")
            << arnica << ravi << "naAM" << true << false << "Arnica Montana" << false << false;
        // An empty map stands for no choice: it shows as "", equals another empty map and matches
        // when nothing is typed.
        QTest::newRow("no choice and none")
            << QVariantMap() << QVariantMap() << "" << true << true << "" << true << true;
        QTest::newRow("no choice and one") << QVariantMap() << ravi << "r" << false << false << "" << false << false;
    }

    void choicesMatchCompareAndShow()
    {
        QFETCH(QVariantMap, choice);
        QFETCH(QVariantMap, other);
        QFETCH(QString, typed);
        QFETCH(bool, matches);
        QFETCH(bool, same);
        QFETCH(QString, shown);
        QFETCH(bool, textMatches);
        QFETCH(bool, sameText);

        QCOMPARE(searchFilter(choice, typed), matches);
        QCOMPARE(searchCompare(choice, other), same);
        // The answer must not depend on which choice comes first.
        QCOMPARE(searchCompare(other, choice), same);
        QCOMPARE(searchDropBuilder(choice), shown);
        QCOMPARE(searchFilterBasic(shown, typed), textMatches);
        QCOMPARE(searchCompareBasic(shown, searchDropBuilder(other)), sameText);
    }

    // A picker over plain texts holds the chosen text; one over choices shows its choice once the
    // choices arrive; a required picker left empty fails like any field.
    void pickerRowsFollowTheFilterAndTheValue()
    {
        FormField states({.name = "state",
                          .hint = "Select State",
                          .kind = FormField::SearchText,
                          .choices = SessionChoices::stateNames(),
                          .validators = {FormValidators::required()}});
        QVERIFY(!states.validate());
        QCOMPARE(states.error(), "This field cannot be empty.");

        SearchPickerModel rows;
        // Watches the model through all the changes below and turns a breach of the item model
        // rules, such as a missing row signal, into a test failure.
        QAbstractItemModelTester tester(&rows, QAbstractItemModelTester::FailureReportingMode::QtTest);
        rows.setField(&states);
        QCOMPARE(rows.rowCount(), int(SessionChoices::stateNames().size()));
        // Capitals show that the filter ignores case.
        rows.setFilterText("PRADESH");
        QCOMPARE(rows.rowCount(), 5);
        const QModelIndex uttar = rows.index(4);
        QCOMPARE(uttar.data(SearchPickerModel::MainValueRole), "Uttar Pradesh");
        QCOMPARE(uttar.data(SearchPickerModel::SelectedRole), false);
        // The row counts within the filtered list, where 4 is Uttar Pradesh. Choosing also clears
        // the error left by validate().
        rows.choose(4);
        QCOMPARE(states.value(), "Uttar Pradesh");
        QCOMPARE(states.shownText(), "Uttar Pradesh");
        QCOMPARE(states.error(), "");
        // The index from before the choice is still valid, since choosing changes a row's data and
        // not the rows.
        QCOMPARE(uttar.data(SearchPickerModel::SelectedRole), true);
        QCOMPARE(rows.index(0).data(SearchPickerModel::SelectedRole), false);

        FormField::Definition definition = caseTakerField();
        definition.searchChoices.clear();
        // The value is there before any choices are, so the field has an id but no text to show
        // for it yet.
        definition.value = "d4";
        FormField doctor(definition);
        rows.setField(&doctor);
        // Removes "PRADESH", which no case taker's text contains and which would hide the rows
        // that arrive later.
        rows.setFilterText("");
        QCOMPARE(rows.rowCount(), 0);
        QCOMPARE(doctor.shownText(), "");
        QSignalSpy shown(&doctor, &FormField::shownTextChanged);
        doctor.setSearchChoices(caseTakers());
        // One signal for the one change, from "" to "Gurpreet Singh".
        QCOMPARE(shown.size(), 1);
        QCOMPARE(doctor.shownText(), "Gurpreet Singh");
        // The rows follow the field's new choices without another setField(); d4 stands at index
        // 3.
        QCOMPARE(rows.rowCount(), 5);
        QCOMPARE(rows.index(3).data(SearchPickerModel::SubTextRole), "Cabin 4");
        QCOMPARE(rows.index(3).data(SearchPickerModel::SelectedRole), true);
    }

    void pickerOpensAsDialogOrSheetAndChoosesARow_data()
    {
        QTest::addColumn<int>("windowWidth");
        QTest::addColumn<bool>("dialog");
        QTest::addColumn<bool>("dark");

        QTest::newRow("desktop, dark") << 1280 << true << true;
        QTest::newRow("phone, light") << 600 << false << false;
    }

    void pickerOpensAsDialogOrSheetAndChoosesARow()
    {
        QFETCH(int, windowWidth);
        QFETCH(bool, dialog);
        QFETCH(bool, dark);

        const QSize size(windowWidth, 800);
        // Width and theme are set before the scene is created, so that it starts in the layout
        // under test.
        AppResponsive::instance().setWidth(windowWidth);
        MaterialTheme::instance().setDark(dark);
        m_field = std::make_unique<FormField>(caseTakerField());
        FormField &field = *m_field;
        QQmlComponent component(m_engine.get());
        // Styled as the application's window styles its controls.
        component.setData(themedWindow("required property FormField field\n"
                                       "FormFieldView { x: 20; y: 20; width: 400; field: win.field }"),
                          QUrl("qrc:/search_picker.qml"));
        // "field" is a required property, so it has to be passed at creation; setting it
        // afterwards would be too late.
        m_scene.reset(component.createWithInitialProperties({{"field", QVariant::fromValue(&field)}}));
        QVERIFY2(m_scene, qPrintable(component.errorString()));
        window()->resize(size);
        QVERIFY(QTest::qWaitForWindowExposed(window()));

        QQuickItem *input = item("doctorInput");
        // With no value, the input shows the hint as its text.
        QCOMPARE(input->property("text").toString(), "Select Case Taker");
        QTest::mouseClick(window(), Qt::LeftButton, {}, centreOf(input));
        // A popup is a QObject but not a QQuickItem, so it's looked up as a child object and not
        // with item().
        QObject *picker = window()->findChild<QObject *>("doctorPicker");
        QVERIFY(picker);
        // "opened" turns true only when the opening transition is over, so the geometry read next
        // is final.
        QTRY_VERIFY(picker->property("opened").toBool());
        const qreal width = picker->property("width").toReal();
        const qreal height = picker->property("height").toReal();
        const qreal x = picker->property("x").toReal();
        const qreal y = picker->property("y").toReal();
        if (dialog) {
            QCOMPARE(width, 500.0);
            QVERIFY(height <= 600);
            // Centred in the window: at a width of 1280 this is (1280 - 500) / 2 = 390.
            QCOMPARE(x, (size.width() - width) / 2);
            QCOMPARE(y, (size.height() - height) / 2);
        } else {
            QCOMPARE(width, qreal(size.width()));
            QVERIFY(height <= 500);
            // The sheet spans the window's width and its lower edge rests on the window's, at 800.
            QCOMPARE(y + height, qreal(size.height()));
        }
        // Key clicks go to the item with focus, so the search box must have it before anything is
        // typed.
        QTRY_VERIFY(item("doctorSearch")->hasActiveFocus());
        QCOMPARE(item("doctorRows")->property("count").toInt(), 5);

        for (const char c : QByteArrayView("KUM"))
            QTest::keyClick(window(), c);
        QTRY_COMPARE(item("doctorRows")->property("count").toInt(), 2);
        shoot(QStringLiteral("filtered-%1").arg(windowWidth));
        // Rows are numbered within the filter: of Ravi Kumar and Meena Kumari, row 1 is Meena, d3.
        QQuickItem *meena = item("doctorRow1");
        QVERIFY(meena);
        QTest::mouseClick(window(), Qt::LeftButton, {}, centreOf(meena));
        QTRY_VERIFY(!picker->property("visible").toBool());
        QCOMPARE(field.value(), "d3");
        QCOMPARE(field.shownText(), "Meena Kumari");
        QCOMPARE(field.error(), "");
        QCOMPARE(input->property("text").toString(), "Meena Kumari");

        // Open again: the search starts empty and the chosen row is marked.
        QTest::mouseClick(window(), Qt::LeftButton, {}, centreOf(input));
        QTRY_VERIFY(picker->property("opened").toBool());
        QCOMPARE(item("doctorSearch")->property("text").toString(), "");
        QCOMPARE(item("doctorRows")->property("count").toInt(), 5);
        // Without a filter Meena is the third of five, so the mark is now on row 2 instead of row
        // 1.
        QVERIFY(item("doctorRow2")->property("selected").toBool());
        shoot(QStringLiteral("chosen-%1").arg(windowWidth));
    }
};

QTEST_MAIN(TestSearchPicker)
#include "tst_search_picker.moc"
