/*
 * Runs two linked lists, staff accounts in tab 0 and access levels in tab 1, together with their
 * edit forms. The loaded levels feed the staff filter, its title and the level choices of the
 * staff form, so tab 1 has to be loaded for these to work. The overrides adjust the base class's
 * save: a question before it, the values, then the request document. The two control forms of a
 * level take a path of their own, from openControlsForm() to saveControls(), and write a single
 * map of the level.
 */
#include "screens/loginControls/login_controls_controller.h"

#include "notices/notice_center.h"
#include "records/access_kind.h"
#include "records/staff_records.h"
#include "screens/loginControls/access_forms.h"
#include "session/session.h"

namespace {

QString text(const char *latin) { return QString::fromLatin1(latin); }

QCborMap baseQuery(const char *model, const char *sort, const char *message)
{
    return {{text("useModel"), text(model)},
            {text("useWhere"), QCborMap{}},
            {text("useSort"), text(sort)},
            {text("useLimit"), 1000},
            {text("useMessage"), text(message)}};
}

// A field that is missing or hidden counts as off, so callers may ask for boxes that the current
// form does not have.
bool isOn(const FormModel *form, const char *name)
{
    const FormField *field = form->field(text(name));
    return field && field->shown() && field->value() == text("true");
}

} // namespace

LoginControlsController::LoginControlsController(QObject *parent) : FormListController(text("profilePicture"), parent)
{}

void LoginControlsController::onInit()
{
    // The order of the two calls fixes the indices: the rest of the class relies on 0 for staff
    // and 1 for levels.
    addTab<StaffInfo>(text("Staff Info"), baseQuery("AdminStaff", "staffName", "Staff Info"), 1000,
                      QLatin1StringView("StaffInfo"));
    addTab<AccessControls>(text("Access Levels"), baseQuery("AccessLevel", "accessName", "Access Level"), 1000,
                           QLatin1StringView("AccessControls"));
}

void LoginControlsController::onReady()
{
    // The levels are requested here because the filter choices and the staff form read them from
    // this tab. The call below then sets the staff title to "All" and loads the staff list
    // unfiltered.
    tab(1)->reload();
    filterHelper({});
}

QString LoginControlsController::levelKindName(int status)
{
    // A status that matches neither named kind is shown as "Custom".
    switch (AccessKind(status)) {
    case AccessKind::Administrator: return text("Administrator");
    case AccessKind::Cabin: return text("Cabin");
    default: return text("Custom");
    }
}

QVariantList LoginControlsController::filterChoices() const
{
    // The empty value stands for "All": filterHelper() treats an empty id as no filter.
    QVariantList choices{QVariantMap{{text("value"), QString()}, {text("text"), text("All")}}};
    const RecordListModel *levels = tab(1)->rows();
    for (int row = 0; row < levels->count(); ++row) {
        const QVariantMap level = levels->get(row);
        choices.append(
            QVariantMap{{text("value"), level.value(text("id"))}, {text("text"), level.value(text("accessName"))}});
    }
    return choices;
}

void LoginControlsController::filterHelper(const QString &levelId)
{
    const QVariantMap level = levelId.isEmpty() ? QVariantMap() : recordOf(1, levelId);
    // An id that is not among the loaded levels falls back to "All", so the title and the filter
    // always agree.
    const QString filter = level.isEmpty() ? QString() : levelId;
    tab1()->setTitle(text("Staff Info @ ") +
                     (level.isEmpty() ? text("All") : level.value(text("accessName")).toString()));
    // The signal goes out only when choose() returns true, while the reload below runs in either
    // case.
    if (m_accessLevelFilter.choose(filter))
        emit accessLevelFilterChanged();
    // A new filter supersedes a page still loading: the list never shows another level's accounts.
    tab1()->reload();
}

QStringList LoginControlsController::searchFields(int tab) const
{
    if (tab == 0)
        return {text("staffName"), text("staffContact")};
    return {text("accessName")};
}

QCborArray LoginControlsController::leadingFilters(int tab) const
{
    // The level filter narrows the staff list only; the levels list stays complete for the
    // filter's own choices.
    return tab == 0 ? m_accessLevelFilter.filters() : QCborArray();
}

// A level's `status` is its kind, so the levels list keeps every kind but the deleted one.
QCborMap LoginControlsController::activeFilter(int tab) const
{
    if (tab == 1)
        return {{text("status"), QCborMap{{text("$ne"), 0}}}};
    return FormListController::activeFilter(tab);
}

FormModel *LoginControlsController::buildForm(int tab, const QVariantMap &record)
{
    if (tab == 0)
        return staffForm(record);
    return new FormModel({{.name = text("accessName"),
                           .label = text("Access Level Name"),
                           .hint = text("Admin/Manager/Reception"),
                           .capitalizeWords = true,
                           .value = record.value(text("accessName")).toString(),
                           .validators = {FormValidators::required()}}});
}

FormModel *LoginControlsController::staffForm(const QVariantMap &record) const
{
    // An empty record means a new account. This decides which of the optional fields below are
    // added.
    const bool editing = !record.isEmpty();
    QStringList levelIds;
    QStringList levelNames;
    // Ids and names are collected in the same loop, so that each choice keeps its label at the
    // same position.
    const RecordListModel *levels = tab(1)->rows();
    for (int row = 0; row < levels->count(); ++row) {
        const QVariantMap level = levels->get(row);
        levelIds.append(level.value(text("id")).toString());
        levelNames.append(level.value(text("accessName")).toString());
    }
    // The stored level is a nested map, and only its id is used as the choice's value. On an edit
    // the contact is padded to two characters, so a stored 7 appears as "07" and meets the minimum
    // length; longer values stay as they are.
    QList<FormField::Definition> fields{
        {.name = text("accessLevel"),
         .label = text("Staff Access Level"),
         .kind = FormField::Choice,
         .choices = levelIds,
         .value = record.value(text("accessLevel")).toMap().value(text("id")).toString(),
         .validators = {FormValidators::required()},
         .parts = 2,
         .choiceLabels = levelNames},
        {.name = text("staffName"),
         .label = text("Name"),
         .capitalizeWords = true,
         .value = record.value(text("staffName")).toString(),
         .validators = {FormValidators::required()},
         .parts = 2},
        {.name = text("staffContact"),
         .label = text("Username/Cabin No"),
         .value = editing ? record.value(text("staffContact")).toString().rightJustified(2, u'0') : QString(),
         .validators = {FormValidators::required(), FormValidators::minLength(2)},
         .parts = 2},
    };
    // A new account has no such switch: its password field is shown from the start and has to be
    // filled.
    if (editing)
        fields.append({.name = text("enablePassword"),
                       .label = text("Change Password"),
                       .kind = FormField::Check,
                       .value = text("false"),
                       .parts = 2});
    // The password is never shown: the field always starts empty, and on an edit it is sent only
    // while "Change Password" is on.
    fields.append({.name = text("staffPassword"),
                   .label = text("Password"),
                   .hint = text("******"),
                   .kind = FormField::Password,
                   .validators = {FormValidators::required(), FormValidators::minLength(3)},
                   .parts = 2,
                   .shownWhen = editing ? text("enablePassword") : QString()});
    const Session &session = Session::instance();
    // The session's staff record may be absent, so it is tested before its id is read.
    const bool ownAccount = session.staff() && session.staff()->id == record.value(text("id")).toString();
    // On the operator's own account this box would also end the login in use, so it is left out
    // there.
    if (editing && !ownAccount)
        fields.append({.name = text("removeLogin"),
                       .label = text("Remove All Logins"),
                       .kind = FormField::Check,
                       .value = text("false"),
                       .parts = 2});
    return new FormModel(fields);
}

// Asks, and does not forbid: another active administrator may remain, which the server checks.
void LoginControlsController::confirmSave(int tab, const std::function<void()> &save)
{
    // Saves on the levels tab, and staff saves that do not lower the operator's own account, go
    // through without a question. Otherwise `save` is handed to the dialog as the action to
    // confirm.
    if (tab != 0 || !lowersOwnAdministrator())
        return save();
    ConfirmRequest request;
    request.message = text("You are moving your own account off the Administrator level: you may no longer be "
                           "able to open Login Controls.");
    request.confirmLabel = text("Save");
    request.destructive = true;
    NoticeCenter::instance().confirm(request, save);
}

bool LoginControlsController::lowersOwnAdministrator() const
{
    const Session &session = Session::instance();
    const QString account = formEditReference();
    const FormField *level = form() ? form()->field(text("accessLevel")) : nullptr;
    // Without a level field, without a signed-in staff record or with another person's account
    // open, there is nothing to warn about.
    if (!level || !session.staff() || session.staff()->id != account)
        return false;
    // Compares the kind and not the id: moving from one administrator level to another gives no
    // warning, while moving from an administrator level to a cabin level does.
    const auto isAdministrator = [](const QVariantMap &level) {
        return level.value(text("status")).toInt() == int(AccessKind::Administrator);
    };
    // The old level comes from the loaded staff row and the new one from the levels list, looked
    // up by the id chosen in the form.
    return isAdministrator(recordOf(0, account).value(text("accessLevel")).toMap()) &&
        !isAdministrator(recordOf(1, level->value()));
}

// "Remove All Logins" empties the account's open logins: the server ends every one of them.
Result<QCborMap> LoginControlsController::formValues(int tab) const
{
    Result<QCborMap> values = FormListController::formValues(tab);
    // A failed result is passed on unchanged, as are the values of the levels tab and of a staff
    // form with the box off.
    if (!values || tab != 0 || !isOn(form(), "removeLogin"))
        return values;
    QCborMap document = values.value();
    document.insert(text("loginToken"), QCborArray());
    return Result<QCborMap>::ok(document);
}

FormDocuments::Request LoginControlsController::saveRequest(int tab, const QCborMap &useData) const
{
    FormDocuments::Request request = FormListController::saveRequest(tab, useData);
    if (tab != 0)
        return request;
    // The password key travels with the values, before the account to change.
    const QCborValue account = request.document.take(text("useUpdateWhere"));
    request.document.insert(text("useForPassword"), text("staffPassword"));
    if (!account.isUndefined())
        request.document.insert(text("useUpdateWhere"), account);
    return request;
}

// Administrators are never deleted from the staff form.
bool LoginControlsController::showDelete(int tab) const
{
    if (tab != 0)
        return true;
    // Reads the level from the stored row and not from the form, so picking another level in an
    // open form does not bring up the delete button.
    const QVariantMap account = recordOf(0, formEditReference());
    return account.value(text("accessLevel")).toMap().value(text("status")).toInt() != int(AccessKind::Administrator);
}

void LoginControlsController::initControlsForm(const QString &levelId, const QString &kind)
{
    // Any other kind opens nothing.
    if (kind == text("PAGE_EDIT_CONTROLS"))
        myFormTab3(levelId);
    else if (kind == text("EDIT_CONTROLS"))
        myFormTab4(levelId);
}

void LoginControlsController::myFormTab3(const QString &levelId)
{
    // The last argument is the key of the map inside the level record: the form is filled from it
    // and saveControls() writes back under it.
    openControlsForm(levelId, text("Page Access Controls"), text("pageControls"));
}

void LoginControlsController::myFormTab4(const QString &levelId)
{
    openControlsForm(levelId, text("Activity Access Controls"), text("activityControls"));
}

void LoginControlsController::openControlsForm(const QString &levelId, const QString &title, const QString &mapName)
{
    Session &session = Session::instance();
    // Both control forms pass through here, so this one check of the edit right covers them.
    if (!session.mayDo(text("edit_data")))
        return session.showLimitedAccess();
    const QVariantMap level = recordOf(1, levelId);
    // A level that is not in the loaded list has nothing to edit, so no form opens.
    if (level.isEmpty())
        return;
    // saveControls() reads this reference back to know which level to update.
    setFormEditReference(levelId);
    // A level without this map gives an empty one, and every check box then starts off.
    const QVariantMap controls = level.value(mapName).toMap();
    FormSession::Setup setup;
    setup.formTitle = title;
    setup.editing = true;
    setup.form = new FormModel(mapName == text("pageControls") ? AccessForms::pageFields(controls)
                                                               : AccessForms::activityFields(controls));
    setup.showDelete = false;
    setup.tab = 1;
    // The callback runs after this function has returned, so it holds its own copy of mapName. It
    // looks the form up again and saves only if there is one and it validates.
    showForm(setup, [this, mapName] {
        if (form() && form()->validate())
            saveControls(mapName);
    });
}

// The whole map is written at once: a screen or action that was never set becomes explicit.
void LoginControlsController::saveControls(const QString &mapName)
{
    // Only the named map is in the values, so saving the page controls sends nothing about the
    // activity controls, and the other way round. The request is built directly, without
    // saveRequest(), whose additions are for the staff tab.
    FormDocuments::Request request =
        FormDocuments::save(tab(1)->currentQuery(), {{mapName, form()->values()}}, formEditReference());
    request.document.insert(text("skipMiddleWare"), true);
    // The levels tab is told of the change only through this callback, which is handed over with
    // the request.
    sendFormRequest(request, [this] { tabStored(1); });
}
