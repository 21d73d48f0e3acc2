/*
 * Runs the prescription form of one patient, from opening the page to the saved prescription.
 * buildForm adds this screen's fields to the shared ones, formReady restores an unsent draft, and
 * each later change is kept as a draft again. save collects the body, looks up the prescriber's
 * cabin first when the visit is a repeat, and hands over to send, which drops the draft and closes
 * the page on success. The videography flag and remarks are held in members beside the form
 * because save sends them under fixed keys.
 */
#include "screens/patientProfile/patient_profile_controller.h"

#include "catalogues/catalogues.h"
#include "forms/fields/form_model.h"
#include "navigation/app_navigator.h"
#include "navigation/route_paths.h"
#include "notices/notice_center.h"
#include "notices/user_delays.h"
#include "patients/cabin_entry.h"
#include "patients/prescription_drafts.h"
#include "session/session.h"

#include <QTimer>

#include <algorithm>

namespace {

QString text(const char *latin) { return QString::fromLatin1(latin); }

const QString remarksKey = QStringLiteral("videoGraphyRemarks");
const QString videographyDraftKey = QStringLiteral("isVideoGraphyRequired");

// The result dialog opens over the list page the profile returned to.
void showPrescribed(const QString &message)
{
    // The timer is bound to the notice center and not to the profile, and the message is copied
    // into it, so the dialog does not depend on the profile that is closing.
    QTimer::singleShot(UserDelays::ms(200), &NoticeCenter::instance(), [message] {
        NoticeCenter::instance().showMessageDialog(
            text("PATIENT PRESCRIBED"), message, text("Okay"), [] {}, NoticeCenter::MessageLook::Headline);
    });
}

} // namespace

PatientProfileController::PatientProfileController(QObject *parent)
    : PrescriptionDeskController(RoutePath::patientProfile, parent)
{}

void PatientProfileController::open(const QVariantMap &patient, ListPageController *opener, bool isRepeat)
{
    // The keys are a contract with the reading side: readArguments takes isRepeat back out under
    // the same name. The opener travels as a plain QObject pointer, which passes no ownership.
    AppNavigator::instance().toNamed(RoutePath::patientProfile,
                                     {{text("patientData"), patient},
                                      {text("basePageController"), QVariant::fromValue<QObject *>(opener)},
                                      {text("isRepeat"), isRepeat}});
}

bool PatientProfileController::mayEnterCabin() { return Session::instance().accessKind() == AccessKind::Cabin; }

void PatientProfileController::enterCabin(const QVariantMap &patient, ListPageController *opener)
{
    // A login of another kind neither enters the cabin nor opens the profile.
    if (!mayEnterCabin())
        return;
    CabinEntry::enterCabin(patient.value(text("id")).toString());
    open(patient, opener, false);
}

void PatientProfileController::readArguments(const QVariantMap &arguments)
{
    m_isRepeat = arguments.value(text("isRepeat")).toBool();
}

void PatientProfileController::formReady()
{
    // Restoring must come before the connections. Otherwise each restored field would call
    // keepDraft while m_videographyRequired still had its old value, since restoreDraft sets the
    // flag last, and the stored draft could lose it.
    restoreDraft();
    for (FormField *field : form()->fields())
        connect(field, &FormField::valueChanged, this, &PatientProfileController::keepDraft);
}

FormModel *PatientProfileController::buildForm()
{
    const Session &session = Session::instance();
    const Catalogues &catalogues = Catalogues::instance();
    QStringList prescriberIds;
    QStringList prescriberNames;
    const QString cabin = session.staff() ? session.staff()->id : QString();
    for (const Prescriber &prescriber : catalogues.prescriberList()) {
        // Only prescribers of the session's own cabin are offered. Ids and names are appended
        // together, so that a choice and its label share an index.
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
        return m_videographyRequired ? required(value) : QString();
    };

    QList<FormField::Definition> fields = prescriptionFields();
    // The screen's own fields follow the instructions, as on the page; the prescriber closes the form.
    QList<FormField::Definition> own{FormField::Definition{
        .name = remarksKey, .label = text("Videography Remarks"), .hint = text("-"), .validators = {remarksRequired}}};
    if (!isNew())
        own.push_back({.name = text("docFeedback"),
                       .label = text("Feedback"),
                       .kind = FormField::Radio,
                       .choices = ratings,
                       .choiceLabels = ratings,
                       .holds = FormField::Holds::Number});
    // If the instructions are at index 3, at becomes 4, so the remarks go in at 4 and the
    // feedback, when present, at 5. Without an instructions field the additions go to the end.
    const auto instructions = std::find_if(fields.cbegin(), fields.cend(), [](const FormField::Definition &field) {
        return field.name == u"specialInstructions";
    });
    qsizetype at = instructions == fields.cend() ? fields.size() : instructions - fields.cbegin() + 1;
    for (const FormField::Definition &field : own)
        fields.insert(at++, field);
    // A new patient's prescriber is picked on the form; for the others save fills in
    // ownPrescriber() under the same key.
    if (isNew())
        fields.push_back({.name = text("prescribedBy"),
                          .label = text("Prescribed By"),
                          .kind = FormField::Radio,
                          .choices = prescriberIds,
                          .validators = {FormValidators::required()},
                          .choiceLabels = prescriberNames});
    auto *form = new FormModel(fields, this);
    // Connected before formReady restores the draft, so restored remarks reach
    // m_videographyRemarks as typed ones do.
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
    // The flag is not a form field, so its change must ask for the draft itself.
    keepDraft();
}

void PatientProfileController::save()
{
    const std::optional<BusinessInfo> &camp = Session::instance().businessInfoRecord();
    // Without the camp's record there is no series to send, and a patient who is not new needs an
    // own prescriber. Both are checked before startSave, so this path leaves no save begun.
    if (!camp || (!isNew() && ownPrescriber().isEmpty()))
        return;
    const std::optional<QCborMap> values = startSave();
    if (!values)
        return;
    QCborMap body = *values;
    // The remarks field's value is sent among the fixed keys, in their order, not where the form holds it.
    body.remove(remarksKey);
    if (!isNew())
        body.insert(text("prescribedBy"), ownPrescriber());
    body.insert(text("patientId"), patientId());
    body.insert(text("campSeries"), camp->newCampSeries);
    body.insert(text("patientType"), patient().value(text("patientType")).toString());
    body.insert(text("isVideoGraphyRequired"), m_videographyRequired);
    body.insert(remarksKey, m_videographyRemarks);
    body.insert(text("isRepeat"), m_isRepeat);
    // An ordinary visit, or a repeat without an own prescriber, goes out at once with an empty
    // repeatHelper.
    if (!m_isRepeat || ownPrescriber().isEmpty())
        return send(body, {});

    // A repeat gives the patient a token of his prescriber's cabin: the series starts at the cabin's
    // number followed by the category's first old number.
    const QCborMap lookup{{text("useModel"), text("Prescriber")},
                          {text("useWhere"), QCborMap{{text("_id"), ownPrescriber()}}}};
    BasicApiProvider::instance()
        .jsonApi(text("common/getOne"), "POST", lookup, true)
        .then(this, [this, body](const Result<ApiReply> &reply) {
            // A failed lookup ends the save: nothing is sent, and the form is freed for another
            // try.
            if (!reply)
                return setBusy(false);
            const QJsonObject cabin =
                reply.value().body.toObject().value(text("data")).toObject().value(text("cabinNumber")).toObject();
            const QVariantMap category = patient().value(text("distanceCategory")).toMap();
            // With a staffContact of "5" and a limitFromOld of 101, possibleToken is "5101": the
            // two are joined as text, not added. Without a cabin in the reply, tokenCabin and
            // possibleToken are empty strings, and the prescription is still sent with its
            // category.
            const bool found = !cabin.isEmpty();
            send(body,
                 {{text("tokenCabin"), found ? cabin.value(text("_id")).toString() : QString()},
                  {text("possibleToken"),
                   found ? cabin.value(text("staffContact")).toString() +
                           QString::number(category.value(text("limitFromOld")).toLongLong())
                         : QString()},
                  {text("distanceCategoryId"), category.value(text("id")).toString()}});
        });
}

void PatientProfileController::send(QCborMap body, const QCborMap &repeatHelper)
{
    body.insert(text("repeatHelper"), repeatHelper);
    BasicApiProvider::instance()
        .jsonApi(text("custom/savePatientPrescription"), "POST", body, true)
        .then(this, [this](const Result<ApiReply> &reply) {
            // Cleared for success and failure alike, so a failed save can be tried again.
            setBusy(false);
            if (!reply)
                return; // told by the server client; the form stays as filled
            // The draft goes only after the server has accepted the prescription; a failed save
            // leaves it in place. The dialog is scheduled before close and appears after its
            // delay.
            PrescriptionDrafts::drop(patientId());
            showPrescribed(reply.value().body.toObject().value(text("message")).toString());
            close();
        });
}

void PatientProfileController::keepDraft() const
{
    // The videography flag can change before there is a form, and changes made while a save is
    // running are not kept.
    if (!form() || busy())
        return;
    // The flag shares one flat object with the fields, which are stored under their names, so a
    // field must not take the flag's key.
    QJsonObject draft{{videographyDraftKey, m_videographyRequired}};
    for (const FormField *field : form()->fields())
        draft.insert(field->name(), field->value());
    PrescriptionDrafts::keep(patientId(), draft);
}

void PatientProfileController::restoreDraft()
{
    const QJsonObject draft = PrescriptionDrafts::draftOf(patientId());
    if (draft.isEmpty())
        return;
    for (FormField *field : form()->fields()) {
        // A field missing from the draft keeps the value it was built with.
        if (draft.contains(field->name()))
            field->setValue(draft.value(field->name()).toString());
    }
    m_videographyRequired = draft.value(videographyDraftKey).toBool();
}
