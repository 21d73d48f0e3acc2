/*
 * Builds the patient forms from field definitions and keeps the district and the age label in step
 * with what is entered. field() makes one definition, newPatientFields() and oldPatientFields()
 * choose which ones a form gets, and build() turns them into a form and connects its signals.
 * withDistrict() later completes the form's values with the remembered district. One object
 * remembers one district and one label, so build() has to run before withDistrict(), and building
 * another form replaces both.
 */
#include "patients/patient_form.h"

#include "catalogues/catalogues.h"
#include "forms/fields/form_model.h"
#include "network/api_utils.h"
#include "records/date_time_handler.h"
#include "session/session.h"

#include <QDate>
#include <QPointer>

namespace {

QString text(const char *latin) { return QString::fromLatin1(latin); }

// Numeric, but only once something was entered.
FormValidators::Validator numericWhenGiven()
{
    // The numeric check is made once and kept in the returned function. An empty value gets an
    // empty message without reaching it, which keeps the field optional.
    return [numeric = FormValidators::numeric()](const QString &value) {
        return value.isEmpty() ? QString() : numeric(value);
    };
}

QList<FormField::Definition> fieldsNamed(std::initializer_list<const char *> names, const QVariantMap &record)
{
    QList<FormField::Definition> definitions;
    for (const char *name : names)
        definitions.append(PatientForm::field(name, record));
    return definitions;
}

} // namespace

PatientForm::PatientForm(QObject *parent) : QObject(parent) {}

FormField::Definition PatientForm::field(const char *name, const QVariantMap &record)
{
    // The fallback applies only to a wholly empty record. An existing record that lacks the key
    // gives an empty string: without "favourOf" it does not turn into "S/O".
    const auto value = [&record](const char *key, const QString &fallback = {}) {
        return record.isEmpty() ? fallback : record.value(QLatin1String(key)).toString();
    };
    const QString key = text(name);
    // The free text fields, this one among them, get no value here; build() fills them from the
    // record.
    if (key == u"patientName")
        return {.name = key,
                .label = text("Name"),
                .capitalizeWords = true,
                .validators = {FormValidators::required()},
                .parts = 2};
    if (key == u"favourOf")
        return {.name = key,
                .label = text("Favour Of"),
                .kind = FormField::Choice,
                .choices = {text("S/O"), text("D/O"), text("W/O")},
                .value = value("favourOf", text("S/O")),
                .validators = {FormValidators::required()},
                .parts = 4};
    if (key == u"favourName")
        return {.name = key, .label = text("Favour Name"), .capitalizeWords = true, .parts = 4};
    // The lower and the upper length are both 10, so exactly ten digits are accepted.
    if (key == u"contactNo")
        return {.name = key,
                .label = text("Contact"),
                .hint = text("-"),
                .keyboard = FormField::Number,
                .digitsOnly = true,
                .validators = {FormValidators::numeric(), FormValidators::minLength(10), FormValidators::maxLength(10)},
                .parts = 3};
    // Only the first ten characters are kept, so a stored "1985-03-12T00:00:00" becomes
    // "1985-03-12", the form setDobLabel() can parse.
    if (key == u"patientDob")
        return {.name = key,
                .label = text("Date Of Birth"),
                .kind = FormField::Date,
                .value = value("patientDob", text("1980-01-01")).left(10),
                .validators = {FormValidators::required()},
                .parts = 3,
                .actionIcon = QUrl(text("qrc:/Curavel/assets/icons/cake.svg"))};
    if (key == u"additionalContactNo")
        return {.name = key,
                .label = text("Whatsapp Contact"),
                .keyboard = FormField::Number,
                .digitsOnly = true,
                .validators = {numericWhenGiven()},
                .parts = 3,
                .actionIcon = QUrl(text("qrc:/Curavel/assets/icons/copy.svg"))};
    if (key == u"district")
        return {.name = key,
                .label = text("District"),
                .hint = text("-"),
                .kind = FormField::TypeAhead,
                .value = value("district"),
                .parts = 2};
    if (key == u"preferredLanguage") {
        // The language the patient's slips print in; a new patient starts with the camp's.
        const std::optional<BusinessInfo> &camp = Session::instance().businessInfoRecord();
        return {.name = key,
                .label = text("Slip Language"),
                .kind = FormField::Choice,
                .choices = {text("HINDI"), text("PUNJABI"), text("ENGLISH")},
                .value = value("preferredLanguage", camp ? camp->preferredLanguage : QString()),
                .validators = {FormValidators::required()},
                .parts = 2};
    }
    // Callers must pass one of the known names. Q_ASSERT does nothing in a release build, where
    // any other name would continue into the radio field below.
    Q_ASSERT(key == u"distanceCategory");
    QStringList categoryIds;
    QStringList categoryNames;
    // The two lists run in parallel: the id at a position is the choice's value and the name at
    // the same position is its label, so they must be filled together.
    for (const DistanceCategory &category : Catalogues::instance().distanceCategoryList()) {
        categoryIds << category.id;
        categoryNames << category.distanceCategory;
    }
    // The record holds its category as a nested map, of which the id is taken to match the
    // choices. A new patient has none, so the value starts empty and the user has to choose.
    return {.name = key,
            .label = text("Distance Category"),
            .kind = FormField::Radio,
            .choices = categoryIds,
            .value = record.value(text("distanceCategory")).toMap().value(text("id")).toString(),
            .validators = {FormValidators::required()},
            .parts = 2,
            .choiceLabels = categoryNames};
}

QList<FormField::Definition> PatientForm::newPatientFields(const QVariantMap &record)
{
    return fieldsNamed({"patientName", "favourOf", "favourName", "contactNo", "patientDob", "additionalContactNo",
                        "district", "distanceCategory", "preferredLanguage"},
                       record);
}

QList<FormField::Definition> PatientForm::oldPatientFields(const QVariantMap &record)
{
    return fieldsNamed({"patientName", "favourOf", "favourName", "contactNo", "patientDob", "district",
                        "distanceCategory", "preferredLanguage"},
                       record);
}

FormModel *PatientForm::build(const QList<FormField::Definition> &definitions, const QVariantMap &record)
{
    // The field gets its starting district from its definition, before the connection below
    // exists. Without this line a stored district that nobody touched would be missing in
    // withDistrict().
    m_chosenDistrict = record.value(text("district")).toString();
    auto *form = new FormModel(definitions);
    // Values of an existing record are shown as stored.
    for (const char *key : {"patientName", "favourName", "contactNo", "additionalContactNo", "allocatedNoDisplay"}) {
        // Keys the form has no field for are skipped, so one key list serves forms with different
        // fields.
        if (FormField *field = form->field(text(key)); field && !record.isEmpty())
            field->setValue(record.value(QLatin1String(key)).toString());
    }

    FormField *district = form->field(text("district"));
    connect(district, &FormField::valueChanged, this, [this, district] {
        // districtEdited() searches with this copy and withDistrict() stores it, so it has to
        // follow the field's value.
        m_chosenDistrict = district->value();
        ++m_districtQuery; // a reply to an earlier text no longer applies
    });
    connect(district, &FormField::textEdited, this, [this, district] { districtEdited(*district); });
    // The forms of old patients have no WhatsApp field, so the copy action is connected only where
    // there is one.
    if (FormField *whatsapp = form->field(text("additionalContactNo"))) {
        FormField *contact = form->field(text("contactNo"));
        connect(whatsapp, &FormField::actionTriggered, this, [whatsapp, contact] { whatsapp->edit(contact->value()); });
    }
    FormField *dateOfBirth = form->field(text("patientDob"));
    connect(dateOfBirth, &FormField::valueChanged, this, [this, dateOfBirth] {
        setDobLabel(dateOfBirth->value());
        dateOfBirth->setLabel(m_dobLabel);
    });
    // Clearing the label first makes setDobLabel() see a change and emit dobLabelChanged even if
    // the text was plain already. The form starts without an age, which appears once the date's
    // value changes.
    m_dobLabel.clear();
    setDobLabel({});
    return form;
}

void PatientForm::districtEdited(FormField &field)
{
    // The number is raised before the length check so that a short text also outdates a pending
    // search. After "Pun" is cut to "Pu", the late reply for "Pun" no longer matches and cannot
    // refill the emptied list.
    const int query = ++m_districtQuery;
    if (m_chosenDistrict.size() < 3) {
        field.setSuggestions({});
        return;
    }
    const QCborMap where{
        {text("district"), QCborMap{{text("$regex"), m_chosenDistrict.toLower()}, {text("$options"), text("i")}}}};
    // The form may be gone before the reply comes, so the field is held by a guarded pointer.
    QPointer<FormField> target(&field);
    ApiUtils::searchTypeaHead(where).then(this, [this, target, query](const Result<QStringList> &districts) {
        // A failed search leaves the suggestions as they were.
        if (target && districts && query == m_districtQuery)
            target->setSuggestions(districts.value());
    });
}

void PatientForm::setDobLabel(const QString &dateOfBirth)
{
    // An empty or malformed date is invalid here and gives the plain label without an age.
    const QDate date = QDate::fromString(dateOfBirth, QStringLiteral("yyyy-MM-dd"));
    const QString label = date.isValid()
        ? QStringLiteral("Date Of Birth [Age : %1]").arg(DateTimeHandler::ageParts(date, QDate::currentDate()))
        : QStringLiteral("Date Of Birth");
    if (label == m_dobLabel)
        return;
    m_dobLabel = label;
    emit dobLabelChanged();
}

Result<QCborMap> PatientForm::withDistrict(const Result<QCborMap> &values) const
{
    // An earlier failure is passed on unchanged, so the form's own error is reported before a
    // missing district.
    if (!values)
        return values;
    // Spaces alone count as no district, and so does the literal text "null".
    if (m_chosenDistrict.trimmed().isEmpty() || m_chosenDistrict == QLatin1String("null"))
        return Result<QCborMap>::fail(text("District Required"));
    QCborMap document = values.value();
    // Replaces whatever district the form's values carried with the remembered one.
    document.insert(text("district"), m_chosenDistrict);
    // A missing key and an empty date both read as an empty string, so both get today's date.
    if (document.value(text("patientDob")).toString().isEmpty())
        document.insert(text("patientDob"), DateTimeHandler::myTodayDate());
    return Result<QCborMap>::ok(document);
}
