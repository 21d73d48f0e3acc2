/*
 * Shows the patients last prescribed on a chosen day in two tabs that share one base query and
 * differ in their filters. The kinds table drives both tabs: its index is the tab index for
 * titles, patient types and spreadsheet names. A change of day is stored first and then the open
 * tab reloads, since ownFilters() reads the stored day.
 */
#include "screens/allPrescribed/all_prescribed_controller.h"

#include "patients/patient_columns.h"
#include "patients/patient_search.h"
#include "records/patient_records.h"
#include "screens/timeline/timeline_controller.h"
#include "session/session.h"

#include <QDate>

namespace {

QString text(const char *latin) { return QString::fromLatin1(latin); }

struct Kind
{
    const char *title;
    const char *patientType;
    const char *spreadsheet;
};

// The order matters: onInit() adds the tabs in this sequence, and ownFilters() and selectTab()
// index the array by tab, so tab 1 filters on "NEW".
constexpr Kind kinds[] = {{"Old Patients", "OLD", "Old_Prescribed_Patients"},
                          {"New Patients", "NEW", "New_Prescribed_Patients"}};

constexpr int pageSize = 800;
// The spreadsheet ends with the category: the prescriber column is left out.
const QList<PatientColumns::Column> exportColumns = [] {
    using enum PatientColumns::Column;
    return QList{Registration, Name, Relation, Age, Contact, Address, Category};
}();

QString today() { return QDate::currentDate().toString(Qt::ISODate); }

} // namespace

AllPrescribedController::AllPrescribedController(QObject *parent)
    : ListPageController(parent), m_prescriptionDate(today())
{
    // mayOpenPatients shares this notify signal, so a change of staff makes views read the
    // permission again even though the day is the same.
    connect(&Session::instance(), &Session::currentStaffChanged, this,
            &AllPrescribedController::prescriptionDateChanged);
}

void AllPrescribedController::onInit()
{
    for (const Kind &kind : kinds)
        addTab<PatientInfo>(text(kind.title), PatientSearch::baseQuery(text("tokenNo"), pageSize), pageSize,
                            QLatin1StringView("PatientInfo"));
    // The first tab is shown without a call to selectTab() here, so its file name is set by hand.
    setSpreadsheetName(text(kinds[0].spreadsheet));
}

bool AllPrescribedController::mayOpenPatients() { return Session::instance().mayDo(text("search_open_profile")); }

void AllPrescribedController::setPrescriptionDate(const QString &day)
{
    const QString chosen = day.isEmpty() ? today() : day;
    if (chosen != m_prescriptionDate) {
        m_prescriptionDate = chosen;
        emit prescriptionDateChanged();
    }
    // Runs even if the day is unchanged, so choosing the same day again fetches fresh rows.
    tab(selectedTab())->reload();
}

void AllPrescribedController::openTimeline(const QVariantMap &patient)
{
    if (mayOpenPatients())
        TimelineController::open(patient);
}

void AllPrescribedController::selectTab(int index, bool reset)
{
    ListPageController::selectTab(index, reset);
    // Uses selectedTab() after the base class has switched, so the name matches the tab really
    // shown.
    setSpreadsheetName(text(kinds[selectedTab()].spreadsheet));
}

Xlsx::Rows AllPrescribedController::prepareExcel() const
{
    const ListTab &shown = *tab(selectedTab());
    QList<QStringList> values;
    for (const PatientInfo &patient : shown.rows()->records<PatientInfo>())
        values.append(PatientColumns::values(exportColumns, patient));
    return Xlsx::usualTable(shown.title(), PatientColumns::captions(exportColumns), values);
}

QStringList AllPrescribedController::searchFields(int) const { return PatientSearch::fields(); }

QCborArray AllPrescribedController::ownFilters(int tab) const
{
    return {QCborMap{{text("lastPrescribed"), m_prescriptionDate}},
            QCborMap{{text("patientType"), text(kinds[tab].patientType)}}};
}
