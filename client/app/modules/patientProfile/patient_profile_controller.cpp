/*
 * Shows a patient's earlier prescriptions and a form that stores a new one. open() passes the
 * patient, the opening page and the repeat flag as route arguments; onInit() reads them, adds the
 * timeline, builds the form and restores a kept draft. Later edits are written to
 * PrescriptionDrafts under the patient's id until a successful save drops them. m_busy holds off a
 * second save and the writing of drafts while a request runs. On closing, the opener's first tab
 * is reloaded.
 */
#include "patient_profile_controller.h"

#include "dataModels/prescription_records.h"
#include "dynamicFiles/cabin_entry.h"
#include "dynamicFiles/catalogues.h"
#include "dynamicFiles/global_controller.h"
#include "lockedFiles/date_time_handler.h"
#include "lockedFiles/form_fields/form_model.h"
#include "lockedFiles/notice_center.h"
#include "lockedFiles/user_delays.h"
#include "modules/patientProfile/prescription_drafts.h"
#include "routes/app_navigator.h"

#include <QDate>
#include <QTimer>

namespace {

QString text(const char *latin) { return QString::fromLatin1(latin); }

const QString route = QStringLiteral("/patient-profile");
// The access kind a session needs for enterCabin() to do anything.
constexpr int cabinKind = 3;
const QString medicineKey = QStringLiteral("cabinMedicine");
const QString potencyKey = QStringLiteral("cabinPotency");
const QString posologyKey = QStringLiteral("cabinPosology");
const QString remarksKey = QStringLiteral("videoGraphyRemarks");
const QString videographyDraftKey = QStringLiteral("isVideoGraphyRequired");

// A missing reference or key gives an empty string, since an invalid QVariant converts to an empty
// map.
QString nested(const QVariantMap &record, const char *reference, const char *key)
{
    return record.value(QLatin1String(reference)).toMap().value(QLatin1String(key)).toString();
}

// The result dialog opens over the list page the profile returned to.
void showPrescribed(const QString &message)
{
    // The timer hangs on the notice center and not on the controller, because the profile is
    // closed right after this call and a timer bound to it could be cancelled with it.
    QTimer::singleShot(UserDelays::ms(200), &NoticeCenter::instance(), [message] {
        NoticeCenter::instance().showMessageDialog(text("PATIENT PRESCRIBED"), message, text("Okay"), [] {});
    });
}

} // namespace

PatientProfileController::PatientProfileController(QObject *parent) : ListPageController(parent) {}

// The opener travels as a plain QObject pointer, and onInit() casts it back to a
// ListPageController.
void PatientProfileController::open(const QVariantMap &patient, ListPageController *opener, bool isRepeat)
{
    AppNavigator::instance().toNamed(route,
                                     {{text("patientData"), patient},
                                      {text("basePageController"), QVariant::fromValue<QObject *>(opener)},
                                      {text("isRepeat"), isRepeat}});
}

bool PatientProfileController::mayEnterCabin() { return GlobalController::instance().accessKind() == cabinKind; }

void PatientProfileController::enterCabin(const QVariantMap &patient, ListPageController *opener)
{
    if (!mayEnterCabin())
        return;
    CabinEntry::enterCabin(patient.value(text("id")).toString());
    open(patient, opener, false);
}

void PatientProfileController::onInit()
{
    const QVariantMap arguments = AppNavigator::instance().arguments();
    m_patient = arguments.value(text("patientData")).toMap();
    m_opener = qobject_cast<ListPageController *>(arguments.value(text("basePageController")).value<QObject *>());
    m_isRepeat = arguments.value(text("isRepeat")).toBool();
    // On this path no form is built, which is why save() and keepDraft() test m_form first.
    if (m_patient.isEmpty()) {
        // Nothing to show: the profile closes at once.
        QTimer::singleShot(0, this, [] {
            // Runs in a later turn of the event loop, once onInit() has returned. The route is
            // compared again so that another page opened meanwhile is not closed instead.
            if (AppNavigator::instance().currentRoute() == route)
                AppNavigator::instance().back();
        });
        return;
    }
    addTab<PrescriptionInfo>(
        text("Timeline Info"),
        QJsonObject{{text("useModel"), text("Prescription")}, {text("useMessage"), text("Timeline Info")}}, 2000,
        QLatin1StringView("PrescriptionInfo"));
    // The order matters: the draft is restored before the fields are connected to keepDraft(). The
    // other way round, each restored field would write a half-filled form over the kept draft.
    m_form = buildForm();
    restoreDraft();
    for (FormField *field : m_form->fields())
        connect(field, &FormField::valueChanged, this, &PatientProfileController::keepDraft);
    emit patientChanged();
    setBusy(false);
}

// Runs whether or not something was saved. The opener may be null, as when the argument was absent
// or was no list page.
void PatientProfileController::onClose()
{
    if (m_opener && m_opener->tab1())
        m_opener->tab1()->reload();
}

QJsonArray PatientProfileController::ownFilters(int) const { return {QJsonObject{{text("patientId"), patientId()}}}; }

QString PatientProfileController::patientId() const { return m_patient.value(text("id")).toString(); }

QString PatientProfileController::ownPrescriber() const { return nested(m_patient, "prescribedBy", "id"); }

bool PatientProfileController::isNew() const { return m_patient.value(text("patientType")).toString() == text("NEW"); }

// A missing or unreadable birth date gives an empty text instead of an age.
QString PatientProfileController::ageText() const
{
    const QDate born = m_patient.value(text("patientDob")).toDate();
    return born.isValid() ? DateTimeHandler::ageParts(born, QDate::currentDate()) : QString();
}

FormModel *PatientProfileController::buildForm()
{
    const GlobalController &session = GlobalController::instance();
    const Catalogues &catalogues = Catalogues::instance();
    QStringList prescriberIds;
    QStringList prescriberNames;
    const QString cabin = session.staff() ? session.staff()->id : QString();
    for (const Prescriber &prescriber : catalogues.prescriberList()) {
        // A cabin is a staff record, so the session's own staff id is compared with the
        // prescriber's cabin id. A new patient can thus be given only to prescribers of the cabin
        // that is signed in.
        if (prescriber.cabinNumber.id == cabin) {
            prescriberIds << prescriber.id;
            prescriberNames << prescriber.prescriberName;
        }
    }
    QStringList ratings;
    for (int rating = 1; rating <= 10; ++rating)
        ratings << QString::number(rating);
    // The remarks are asked for only while videography is required.
    const FormValidators::Validator remarksRequired = [this,
                                                       required = FormValidators::required()](const QString &value) {
        // The flag is read at each validation, so switching videography on or off takes effect
        // without building the form again. An empty text means the value is accepted.
        return m_videographyRequired ? required(value) : QString();
    };

    QList<FormField::Definition> fields{
        {.name = medicineKey,
         .label = text("Cabin Medicine"),
         .hint = text("Select Cabin Medicine"),
         .kind = FormField::SearchChoice,
         .parts = 3,
         .searchChoices = catalogues.cabinMedicineChoices()},
        {.name = potencyKey, .label = text("Cabin Potency"), .hint = text("-"), .capitalizeWords = true, .parts = 3},
        {.name = posologyKey,
         .label = text("Cabin Posology"),
         .kind = FormField::SearchChoice,
         .parts = 3,
         .searchChoices = catalogues.cabinPosologyChoices()},
        {.name = text("specialInstructions"), .label = text("Special Instructions"), .capitalizeWords = true},
        {.name = remarksKey, .label = text("Videography Remarks"), .hint = text("-"), .validators = {remarksRequired}},
        {.name = text("complaints"),
         .label = text("Complaints"),
         .value = m_patient.value(text("complaints")).toString()},
        {.name = text("visitDetails"), .label = text("Visit Details"), .validators = {FormValidators::required()}},
    };
    // A new patient needs a prescriber chosen here. Any other patient keeps the one in his record,
    // which save() adds to the request, and gets an optional rating from 1 to 10 in its place.
    if (isNew())
        fields.push_back({.name = text("prescribedBy"),
                          .label = text("Prescribed By"),
                          .kind = FormField::Radio,
                          .choices = prescriberIds,
                          .validators = {FormValidators::required()},
                          .choiceLabels = prescriberNames});
    else
        fields.push_back({.name = text("docFeedback"),
                          .label = text("Feedback"),
                          .kind = FormField::Radio,
                          .choices = ratings,
                          .choiceLabels = ratings,
                          .holds = FormField::Holds::Number});
    auto *form = new FormModel(fields, this);
    // Connected before the draft is restored, so restored remarks reach m_videographyRemarks as
    // well. The lambda captures the form itself because m_form is not assigned until this method
    // returns.
    connect(form->field(remarksKey), &FormField::valueChanged, this,
            [this, form] { m_videographyRemarks = form->field(remarksKey)->value(); });
    return form;
}

void PatientProfileController::setVideographyRequired(bool required)
{
    if (required == m_videographyRequired)
        return;
    m_videographyRequired = required;
    emit videographyRequiredChanged();
    // The switch is no form field and sends no valueChanged, so its draft has to be written here.
    keepDraft();
}

void PatientProfileController::setBusy(bool busy)
{
    if (busy == m_busy)
        return;
    m_busy = busy;
    emit busyChanged();
}

// Medicine, potency and posology go together or not at all. With no medicine but a potency of
// "30", all three keys are removed and the save goes on. With a medicine and both others empty,
// the potency is the one reported, as it is tested first. The caller makes sure that m_form
// exists.
Result<QJsonObject> PatientProfileController::prescription() const
{
    QJsonObject values = m_form->values();
    if (values.value(medicineKey).toString().isEmpty()) {
        // A potency or posology entered without a medicine is dropped.
        values.remove(medicineKey);
        values.remove(potencyKey);
        values.remove(posologyKey);
    } else if (values.value(potencyKey).toString().isEmpty()) {
        return Result<QJsonObject>::fail(text("Cabin Potency Required"));
    } else if (values.value(posologyKey).toString().isEmpty()) {
        return Result<QJsonObject>::fail(text("Cabin Posology Required"));
    }
    return Result<QJsonObject>::ok(values);
}

void PatientProfileController::save()
{
    if (m_busy || !m_form || !m_form->validate())
        return;
    const std::optional<BusinessInfo> &camp = GlobalController::instance().businessInfoRecord();
    // Returns before the busy flag is set: without a camp record there is no series to send, and a
    // patient who is not new must already have a prescriber.
    if (!camp || (!isNew() && ownPrescriber().isEmpty()))
        return;
    // From here on each way out has to clear the flag again: the error below, a failed lookup, or
    // the reply in send(). A path that missed it would block further saves and drafts.
    setBusy(true);
    Result<QJsonObject> values = prescription();
    if (!values) {
        NoticeCenter::instance().myMaterialBanner(values.error(), text("error"));
        setBusy(false);
        return;
    }
    QJsonObject body = values.value();
    if (!isNew())
        body.insert(text("prescribedBy"), ownPrescriber());
    body.insert(text("patientId"), patientId());
    body.insert(text("campSeries"), camp->newCampSeries);
    body.insert(text("patientType"), m_patient.value(text("patientType")).toString());
    body.insert(text("isVideoGraphyRequired"), m_videographyRequired);
    // Overwrites the form's own value under the same key with the copy that buildForm() keeps in
    // step.
    body.insert(remarksKey, m_videographyRemarks);
    body.insert(text("isRepeat"), m_isRepeat);
    // Without a repeat, or when no prescriber is recorded, an empty helper is sent and no lookup
    // is made.
    if (!m_isRepeat || ownPrescriber().isEmpty())
        return send(body, {});

    // A repeat gives the patient a token of his prescriber's cabin: the series starts at the cabin's
    // number followed by the category's first old number.
    const QJsonObject lookup{{text("useModel"), text("Prescriber")},
                             {text("useWhere"), QJsonObject{{text("_id"), ownPrescriber()}}}};
    BasicApiProvider::instance()
        .jsonApi(text("common/getOne"), "POST", lookup, true)
        .then(this, [this, body](const Result<ApiReply> &reply) {
            if (!reply)
                return setBusy(false);
            // A level missing from the reply yields an empty object and not an error. The
            // prescription is then still sent, with an empty cabin and token.
            const QJsonObject cabin =
                reply.value().body.toObject().value(text("data")).toObject().value(text("cabinNumber")).toObject();
            const QVariantMap category = m_patient.value(text("distanceCategory")).toMap();
            const bool found = !cabin.isEmpty();
            // The token is joined as text, not added up: a contact of "4" and a limitFromOld of
            // 101 give "4101".
            send(body,
                 {{text("tokenCabin"), found ? cabin.value(text("_id")).toString() : QString()},
                  {text("possibleToken"),
                   found ? cabin.value(text("staffContact")).toString() +
                           QString::number(category.value(text("limitFromOld")).toLongLong())
                         : QString()},
                  {text("distanceCategoryId"), category.value(text("id")).toString()}});
        });
}

void PatientProfileController::send(QJsonObject body, const QJsonObject &repeatHelper)
{
    body.insert(text("repeatHelper"), repeatHelper);
    BasicApiProvider::instance()
        .jsonApi(text("custom/savePatientPrescription"), "POST", body, true)
        .then(this, [this](const Result<ApiReply> &reply) {
            // Cleared before the result is looked at, so that after a failure the form can be sent
            // again.
            setBusy(false);
            if (!reply)
                return; // told by the server client; the form stays as filled
            // Dropped only after a success; a failed save keeps the draft for the next visit.
            PrescriptionDrafts::drop(patientId());
            showPrescribed(reply.value().body.toObject().value(text("message")).toString());
            // The user may have left the profile while the request ran, and going back then would
            // close some other page.
            if (AppNavigator::instance().currentRoute() == route)
                AppNavigator::instance().back();
        });
}

// Writes the whole form each time, so an edit skipped during a save is caught up by the next
// change. The videography switch shares the object with the fields, so no field may bear its key.
void PatientProfileController::keepDraft() const
{
    if (!m_form || m_busy)
        return;
    QJsonObject draft{{videographyDraftKey, m_videographyRequired}};
    for (const FormField *field : m_form->fields())
        draft.insert(field->name(), field->value());
    PrescriptionDrafts::keep(patientId(), draft);
}

void PatientProfileController::restoreDraft()
{
    const QJsonObject draft = PrescriptionDrafts::draftOf(patientId());
    if (draft.isEmpty())
        return;
    for (FormField *field : m_form->fields()) {
        // A field the draft does not name keeps the value it was built with, such as the
        // complaints from the patient's record.
        if (draft.contains(field->name()))
            field->setValue(draft.value(field->name()).toString());
    }
    // Set directly and not through setVideographyRequired(), which would write the draft again. A
    // draft without the key reads as false.
    m_videographyRequired = draft.value(videographyDraftKey).toBool();
}
