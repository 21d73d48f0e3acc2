/*
 * Builds two forms from the session's configuration record, shows one at a time on a form page and
 * writes the result back to the server. open() makes the page and ties its save request to
 * saveBusinessInfo(), together with the label of that form. After a successful save the session
 * loads its data again, because the next form is filled from the session's record and not from the
 * values just sent.
 */
#include "screens/resetNew/camp_config_forms.h"

#include "catalogues/session_choices.h"
#include "forms/entry/form_list_controller.h"
#include "forms/entry/form_session.h"
#include "network/basic_api_provider.h"
#include "notices/notice_center.h"
#include "session/session.h"

namespace {

QString text(const char *latin) { return QString::fromLatin1(latin); }

// Returns a copy, or a default BusinessInfo when the session has no record yet, so the callers
// need no check of their own.
BusinessInfo camp()
{
    const std::optional<BusinessInfo> &stored = Session::instance().businessInfoRecord();
    return stored ? *stored : BusinessInfo{};
}

// A required text field whose words are capitalized; `parts` is 2 unless the caller gives another
// value.
FormField::Definition wordsField(const char *name, const char *label, const QString &value, int parts = 2)
{
    return {.name = text(name),
            .label = text(label),
            .capitalizeWords = true,
            .value = value,
            .validators = {FormValidators::required()},
            .parts = parts};
}

} // namespace

QList<FormField::Definition> CampConfigForms::campInfoFields()
{
    const BusinessInfo info = camp();
    // The country code decides two fields. With "91" the postcode must be exactly 6 characters
    // long, as the minimum and maximum are both 6, and the state is picked from a list. With
    // another code the postcode need only be numeric and the state is typed freely.
    const bool india = info.countryCode == u"91";
    QList<FormValidators::Validator> postcode{FormValidators::numeric()};
    if (india)
        postcode << FormValidators::minLength(6) << FormValidators::maxLength(6);
    FormField::Definition state = wordsField("state", "State", info.state);
    if (india) {
        state.kind = FormField::SearchText;
        state.hint = text("Select State");
        state.choices = SessionChoices::stateNames();
        // The names come from the list as they stand, so they are not capitalized again.
        state.capitalizeWords = false;
    }
    FormField::Definition name = wordsField("businessName", "Camp Name", info.businessName);
    // The card title is set on the first field alone; the next title comes with preferredLanguage.
    name.card = text("Camp Information");
    return {
        name,
        wordsField("newCampSeries", "Camp Series", info.newCampSeries),
        wordsField("line1", "Line 1", info.line1),
        wordsField("line2", "Line 2", info.line2),
        {.name = text("welcomeNote"), .label = text("Welcome Note"), .value = info.welcomeNote, .parts = 1},
        {.name = text("prescriberNameEditable"),
         .label = text("Prescriber Name Editable"),
         .kind = FormField::Switch,
         .value = info.prescriberNameEditable ? text("true") : text("false"),
         .parts = 2},
        {.name = text("preferredLanguage"),
         .label = text("Default Language"),
         .kind = FormField::Choice,
         .choices = {text("HINDI"), text("PUNJABI"), text("ENGLISH")},
         .value = info.preferredLanguage,
         .validators = {FormValidators::required()},
         .parts = 2,
         .card = text("Details")},
        wordsField("address", "Camp Address", info.address, 1),
        {.name = text("pinCode"),
         .label = text("Postcode"),
         .keyboard = FormField::Number,
         .digitsOnly = true,
         .value = info.pinCode,
         .validators = postcode,
         .parts = 4},
        wordsField("city", "City", info.city, 4),
        state,
        wordsField("country", "Country", info.country),
    };
}

// A form of one key, so saving it sends the hall limit and leaves the camp information out.
QList<FormField::Definition> CampConfigForms::hallLimitFields()
{
    return {{.name = text("hallLimit"),
             .label = text("Hall Limit"),
             .keyboard = FormField::Number,
             .digitsOnly = true,
             .value = QString::number(camp().hallLimit),
             .validators = {FormValidators::numeric(), FormValidators::minLength(1)},
             .parts = 1,
             .card = text("Hall Limit")}};
}

void CampConfigForms::businessInfoDisplay() { open(text("Camp Info"), campInfoFields(), text("Camp")); }

void CampConfigForms::softwarePresetDisplay() { open(text("Hall Limit"), hallLimitFields(), text("Limit")); }

// m_session turns null by itself when the page's session is deleted, so this gives nullptr then,
// as it does before the first form is opened.
FormModel *CampConfigForms::form() const { return m_session ? m_session->form() : nullptr; }

void CampConfigForms::open(const QString &title, const QList<FormField::Definition> &fields, const QString &label)
{
    // Only one session is kept. The old one is deleted later, not at once, because the call may
    // come from inside one of its own handlers.
    if (m_session)
        m_session->deleteLater();
    FormSession::Setup setup;
    setup.formTitle = title;
    setup.editing = true;
    setup.form = new FormModel(fields);
    setup.showDelete = false;
    m_session = new FormSession(setup, this);
    // The label is captured with the connection, so "Limit" leads to the message "Limit Info"
    // whatever form was open before.
    connect(m_session, &FormSession::saveRequested, this, [this, label] { saveBusinessInfo(label); });
    m_session->show();
}

void CampConfigForms::saveBusinessInfo(const QString &label)
{
    FormModel *open = form();
    // Without an open form, or with a value its validators refuse, nothing is sent and the page
    // stays as it is.
    if (!open || !open->validate())
        return;
    m_session->setBusy(true);
    const QCborMap document{{text("useModel"), text("BusinessInfo")},
                            {text("useWhere"), QCborMap{{text("status"), 1}}},
                            {text("useMessage"), label + text(" Info")},
                            {text("useData"), open->values()},
                            {text("useUpdateWhere"), camp().id}};
    // The reply holds its own guarded pointer to the session that was saved. If another form has
    // been opened meanwhile, m_session is already a different page, which this reply must neither
    // close nor release.
    BasicApiProvider::instance()
        .jsonApi(text("common/updateOne"), "PUT", document, true)
        .then(this, [session = m_session](const Result<ApiReply> &reply) {
            if (reply) {
                if (session)
                    session->closePage();
                NoticeCenter::instance().myMaterialBanner(reply.value().body.toObject().toVariantMap());
                Session::instance().fetchInitData();
            }
            // Checked again because closing the page may have deleted the session. After a failure
            // the page is still open, and clearing the busy state lets the user try again.
            if (session)
                session->setBusy(false);
        });
}
