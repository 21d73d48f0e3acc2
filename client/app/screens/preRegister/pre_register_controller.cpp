/*
 * Lists the new patients, exports them and puts a duplicate check in front of the base class's
 * save. PatientForm builds the fields and completes the values with the district, and those same
 * values go into the check. The check is asynchronous: the form session is busy until the answer
 * comes, and the save then runs either directly or after the desk has confirmed.
 */
#include "screens/preRegister/pre_register_controller.h"

#include "notices/notice_center.h"
#include "patients/duplicate_patients.h"
#include "patients/patient_columns.h"
#include "patients/patient_form.h"
#include "patients/patient_media.h"
#include "patients/patient_search.h"
#include "records/patient_records.h"

namespace {

QString text(const char *latin) { return QString::fromLatin1(latin); }

// One list serves both excelCaptions and excelValues, so each caption stands over its own value;
// change the order or the columns only here.
const QList<PatientColumns::Column> exportColumns = [] {
    using enum PatientColumns::Column;
    return QList{Registration, Name, Relation, Age, Contact, Address, Category, Prescriber};
}();

} // namespace

PreRegisterController::PreRegisterController(QObject *parent)
    : FormListController(QStringLiteral("profilePicture"), parent), m_patientForm(new PatientForm(this))
{
    // The label belongs to the patient form; its signal is passed on so that the dobLabel property
    // is read again.
    connect(m_patientForm, &PatientForm::dobLabelChanged, this, &PreRegisterController::dobLabelChanged);
}

void PreRegisterController::onInit()
{
    addTab<PatientInfo>(text("New Patients"),
                        QCborMap{{text("useModel"), text("Patient")},
                                 {text("useWhere"), QCborMap{}},
                                 {text("useSort"), text("patientName")},
                                 {text("useLimit"), 500},
                                 {text("useMessage"), text("Patient Info")}},
                        500, QLatin1StringView("PatientInfo"));
    setSpreadsheetName(text("NewPatients"));
}

QString PreRegisterController::dobLabel() const { return m_patientForm->dobLabel(); }

bool PreRegisterController::mediaAvailable() { return PatientMedia::available(); }

void PreRegisterController::openMedia(const QString &selectedTitle, const QVariantMap &patient)
{
    PatientMedia::open(selectedTitle, patient);
}

QStringList PreRegisterController::searchFields(int) const { return PatientSearch::fields(); }

QCborArray PreRegisterController::ownFilters(int) const { return {QCborMap{{text("patientType"), text("NEW")}}}; }

FormModel *PreRegisterController::buildForm(int, const QVariantMap &record)
{
    return m_patientForm->build(PatientForm::newPatientFields(record), record);
}

Result<QCborMap> PreRegisterController::formValues(int tab) const
{
    // The base result is handed over whole, so withDistrict also receives a failed one.
    return m_patientForm->withDistrict(FormListController::formValues(tab));
}

void PreRegisterController::saveFormData(int tab)
{
    const Result<QCborMap> values = formValues(tab);
    FormSession *session = formSession();
    // Only a new record with valid values and an idle session is checked; an edit, for instance,
    // goes straight to the base class's save.
    if (formEditReference() != FormDocuments::newRecord || !values || !session || session->busy())
        return FormListController::saveFormData(tab);
    session->setBusy(true);
    // The form can go away while the check is under way. The guarded pointer is then null and
    // nothing is saved.
    DuplicatePatients::ask(values.value())
        .then(this, [this, tab, session = QPointer(session)](const Result<ApiReply> &answer) {
            const Result<QString> warning = DuplicatePatients::warning(answer);
            if (!session)
                return;
            // Cleared before either path to the save, so a desk that declines is not left with a
            // busy form.
            session->setBusy(false);
            // A check that could not be made holds nothing up: the save tells its own failure.
            if (!warning || warning.value().isEmpty())
                return FormListController::saveFormData(tab);
            // Confirming calls the base class's save, not this class's, which would run the check
            // and ask again. Declining has no handler here, so nothing is saved.
            NoticeCenter::instance().confirm({.title = text("Possible Duplicate"),
                                              .message = warning.value() + text("\n\nSave This Patient Anyway?"),
                                              .confirmLabel = text("Save")},
                                             [this, tab] { FormListController::saveFormData(tab); });
        });
}

QStringList PreRegisterController::excelCaptions() const { return PatientColumns::captions(exportColumns); }

QStringList PreRegisterController::excelValues(int row) const
{
    // The row counts within the records loaded in the first tab and must be in range, as QList::at
    // requires.
    return PatientColumns::values(exportColumns, tab1()->rows()->records<PatientInfo>().at(row));
}
