/*
 * Lists the old patients of one prescriber and enters new ones under the same prescriber.
 * filterHelper() stores the choice in m_chosenPrescriber, which both the list's filter and the
 * saved form values read, so a new patient belongs to the list on show. The first choice falls to
 * onReady() or, if the catalogue is still empty then, to cataloguesArrived(). PatientForm builds
 * the form and takes part in preparing its values.
 */
#include "screens/folderCases/folder_cases_controller.h"

#include "catalogues/catalogues.h"
#include "forms/fields/form_model.h"
#include "patients/patient_columns.h"
#include "patients/patient_form.h"
#include "patients/patient_search.h"
#include "records/patient_records.h"
#include "screens/timeline/timeline_controller.h"
#include "session/session.h"

#include <algorithm>

namespace {

QString text(const char *latin) { return QString::fromLatin1(latin); }

const QString title = QStringLiteral("Cases In Folder");

// The prescriber is left out: the list is one prescriber's.
const QList<PatientColumns::Column> exportColumns = [] {
    using enum PatientColumns::Column;
    // Captions and cell values are both made from this list, so its order is the column order of
    // the export and the two stay aligned.
    return QList{Registration, Name, Relation, Age, Contact, Address, Category};
}();

// The prescribers of the session, the one place this screen reads them.
const QList<Prescriber> &prescriberCatalogue() { return Catalogues::instance().prescriberList(); }

} // namespace

FolderCasesController::FolderCasesController(QObject *parent)
    : FormListController(QStringLiteral("profilePicture"), parent), m_patientForm(new PatientForm(this))
{
    connect(&Catalogues::instance(), &Catalogues::cataloguesChanged, this, &FolderCasesController::cataloguesArrived);
    // mayAddCases() is worked out from the session at each call, so a change of staff has to be
    // announced for the property to be read again.
    connect(&Session::instance(), &Session::currentStaffChanged, this, &FolderCasesController::mayAddCasesChanged);
}

void FolderCasesController::onInit()
{
    addTab<PatientInfo>(title, PatientSearch::baseQuery(text("tokenNo"), 1000), 1000, QLatin1StringView("PatientInfo"));
}

void FolderCasesController::onReady()
{
    // Set even when there is no prescriber yet, because cataloguesArrived() makes the first choice
    // only once this is true.
    m_ready = true;
    if (!prescriberCatalogue().isEmpty())
        filterHelper(prescriberCatalogue().first().id);
}

// The catalogues may arrive after the screen opened: the first prescriber is shown once there is one.
void FolderCasesController::cataloguesArrived()
{
    emit prescribersChanged();
    // Only an empty choice is filled, so a later change of the catalogues does not move the user
    // away from the prescriber on show.
    if (m_ready && m_chosenPrescriber.chosen().isEmpty() && !prescriberCatalogue().isEmpty())
        filterHelper(prescriberCatalogue().first().id);
}

QVariantList FolderCasesController::prescribers() const
{
    QVariantList list;
    for (const Prescriber &prescriber : prescriberCatalogue())
        list.append(QVariantMap{{text("id"), prescriber.id}, {text("name"), prescriber.prescriberName}});
    return list;
}

bool FolderCasesController::mayAddCases() { return Session::instance().accessKind() == AccessKind::Administrator; }

void FolderCasesController::filterHelper(const QString &prescriberId)
{
    const QList<Prescriber> &catalogue = prescriberCatalogue();
    const auto found = std::find_if(catalogue.begin(), catalogue.end(),
                                    [&](const Prescriber &prescriber) { return prescriber.id == prescriberId; });
    // An id that is not in the catalogue leaves the title, the choice and the rows as they were.
    if (found == catalogue.end())
        return;
    tab1()->setTitle(title + text(" @ ") + found->prescriberName);
    if (m_chosenPrescriber.choose(prescriberId))
        emit chosenPrescriberChanged();
    // Comes after setTitle(), since the spreadsheet takes its name from the title, and so from the
    // prescriber.
    nameSpreadsheetAfterTitle();
    // Reloads even if the same prescriber was chosen again; the choice must be stored by now, as
    // leadingFilters() reads it.
    tab1()->reload();
}

void FolderCasesController::openTimeline(const QVariantMap &patient) { TimelineController::open(patient); }

QCborArray FolderCasesController::leadingFilters(int) const { return m_chosenPrescriber.filters(); }

QStringList FolderCasesController::searchFields(int) const { return PatientSearch::fields(); }

// Holds for whichever prescriber is chosen. extraFormValues() writes the same "patientType",
// without which a patient entered here would not show up in this list.
QCborArray FolderCasesController::ownFilters(int) const { return {QCborMap{{text("patientType"), text("OLD")}}}; }

FormModel *FolderCasesController::buildForm(int, const QVariantMap &record)
{
    // Both fields are required because extraFormValues() joins them into the displayed
    // registration number.
    QList<FormField::Definition> definitions{{.name = text("campSeries"),
                                              .label = text("Camp Series"),
                                              .capitalizeWords = true,
                                              .validators = {FormValidators::required()},
                                              .parts = 2},
                                             {.name = text("allocatedNo"),
                                              .label = text("Regn #"),
                                              .capitalizeWords = true,
                                              .validators = {FormValidators::required()},
                                              .parts = 2}};
    definitions.append(PatientForm::oldPatientFields(record));
    return m_patientForm->build(definitions, record);
}

QCborMap FolderCasesController::extraFormValues(int tab) const
{
    // Starts from the base class's values and adds to them, so whatever the generic form sends is
    // kept.
    QCborMap values = FormListController::extraFormValues(tab);
    values.insert(text("patientType"), text("OLD"));
    // The registration number is stored as typed: series, "-" and number, nothing added.
    const auto typed = [this](const char *key) { return form() ? form()->field(text(key))->value() : QString(); };
    // Series "C1" and number "001" give "C1-001". Without an open form both parts are empty and
    // only the "-" remains.
    values.insert(text("allocatedNoDisplay"), typed("campSeries") + u'-' + typed("allocatedNo"));
    values.insert(text("prescribedBy"), m_chosenPrescriber.chosen());
    return values;
}

Result<QCborMap> FolderCasesController::formValues(int tab) const
{
    // The generic form's result passes through the same PatientForm object that built the fields
    // in buildForm().
    return m_patientForm->withDistrict(FormListController::formValues(tab));
}

QStringList FolderCasesController::excelCaptions() const { return PatientColumns::captions(exportColumns); }

QStringList FolderCasesController::excelValues(int row) const
{
    // The row must be a valid index of the loaded rows, and the record type must match the one
    // given to addTab() in onInit().
    return PatientColumns::values(exportColumns, tab1()->rows()->records<PatientInfo>().at(row));
}
