/*
 * Runs the allocation desk: a pressed patient leads from allocate(), which asks the server for the
 * highest number in the series, to openForm(), which shows the proposed number, and on to
 * saveAllocation(), which sends it. The proposal travels through these steps as a captured value,
 * so the number shown is the number sent. The case taker's form and the picture form are separate
 * paths that use the same form session, and both save methods refuse to start while it is busy.
 */
#include "screens/caseAllocation/case_allocation_controller.h"

#include "catalogues/catalogues.h"
#include "lists/count_caption.h"
#include "notices/notice_center.h"
#include "patients/patient_search.h"
#include "records/patient_records.h"
#include "screens/doctor/doctor_controller.h"
#include "session/session.h"

namespace {

QString text(const char *latin) { return QString::fromLatin1(latin); }

const QString doctorField = QStringLiteral("select_doctor");

} // namespace

CaseAllocationController::CaseAllocationController(QObject *parent)
    : FormListController(QStringLiteral("profilePicture"), parent)
{}

void CaseAllocationController::onInit()
{
    ListTab *tab = addTab<PatientInfo>(text("Case Allocation"), PatientSearch::baseQuery(text("tokenNo"), 1000), 1000,
                                       QLatin1StringView("PatientInfo"));
    CountCaption::follow(tab, text("Case Allocation"));
}

QStringList CaseAllocationController::searchFields(int) const { return PatientSearch::fields(); }

QCborArray CaseAllocationController::ownFilters(int) const
{
    return {QCborMap{{text("patientType"), text("NEW")}}, QCborMap{{text("patientLevel"), text("TOKEN")}}};
}

QString CaseAllocationController::registrationText(const QString &series, qint64 number)
{
    // Padding only fills up and never cuts: 42 in series "C7" gives "C7-042", and 1234 gives
    // "C7-1234".
    return series + u'-' + QString::number(number).rightJustified(3, u'0');
}

// The form has no fields of its own; the picture is named by the "profilePicture" passed to the
// base class in the constructor.
FormModel *CaseAllocationController::buildForm(int, const QVariantMap &) { return new FormModel({}); }

QString CaseAllocationController::formTitle(int) const { return text("Patient Pic"); }

bool CaseAllocationController::showDelete(int) const { return false; }

void CaseAllocationController::editPicture(const QString &patientId) { myFormTab1(text("EDIT"), patientId); }

void CaseAllocationController::addCaseTaker()
{
    Session &session = Session::instance();
    if (!session.mayDo(text("add_data")))
        return session.showLimitedAccess();
    // The title and the name field come from DoctorController, so this form stays in step with the
    // doctor screen's.
    showForm({.formTitle = DoctorController::baseQuery().value(text("useMessage")).toString(),
              .editing = false,
              .form = new FormModel({DoctorController::nameField({})}),
              .showDelete = false},
             [this] { saveCaseTaker(); });
}

void CaseAllocationController::saveCaseTaker()
{
    // Stops when the form has already closed, when a request is still running, which keeps a
    // second press from saving twice, or when a field is invalid.
    if (!form() || formSession()->busy() || !form()->validate())
        return;
    sendFormRequest(FormDocuments::save(DoctorController::baseQuery(), form()->values(), FormDocuments::newRecord),
                    [this] { refreshCatalogues(); });
}

void CaseAllocationController::allocate(const QString &patientId)
{
    const std::optional<BusinessInfo> &camp = Session::instance().businessInfoRecord();
    // Without a camp record there is neither a series nor a starting number, so nothing is asked.
    if (tab1()->presses()->held() || !camp)
        return;
    // Blocks further presses while the number is being fetched, so that a double press can't open
    // two forms.
    tab1()->presses()->hold();
    const QString series = camp->newCampSeries;
    const qint64 start = camp->newCampStart;
    // Every patient of the running series counts, new and old.
    const QCborMap document{{text("useModel"), text("Patient")},
                            {text("useWhere"),
                             QCborMap{{text("$and"),
                                       QCborArray{QCborMap{{text("campSeries"), series}},
                                                  QCborMap{{text("allocatedNo"), QCborMap{{text("$ne"), 0}}}},
                                                  QCborMap{{text("status"), 1}}}}}},
                            {text("useSort"), QCborMap{{text("allocatedNo"), -1}}}};
    BasicApiProvider::instance()
        .jsonApi(text("common/getOne"), "POST", document, true)
        .then(this, [this, patientId, start](const Result<ApiReply> &reply) {
            // Released before the reply is examined, so a failed request doesn't leave the list
            // blocked.
            tab1()->presses()->release();
            if (!reply)
                return;
            const QJsonValue last = reply.value().body.toObject().value(text("data"));
            // The query sorts by number, highest first, so the reply is the last one used: 41
            // leads to 42. If the series has no allocated patient yet, the data is no object and
            // the camp's starting number is proposed.
            const qint64 proposal =
                last.isObject() ? last.toObject().value(text("allocatedNo")).toInteger() + 1 : start;
            openForm(patientId, proposal);
        });
}

void CaseAllocationController::openForm(const QString &patientId, qint64 proposal)
{
    const QString series = Session::instance().businessInfoRecord()->newCampSeries;
    auto *form = new FormModel({{
        .name = doctorField,
        .label = text("Case Taker"),
        .hint = text("Select Case Taker"),
        .kind = FormField::SearchChoice,
        .validators = {FormValidators::required()},
        .searchChoices = Catalogues::instance().doctorChoices(),
    }});
    // The form counts as new, not as editing, because it records an allocation and doesn't load
    // the patient's record.
    showForm({.formTitle = text("Regn # : ") + registrationText(series, proposal),
              .editing = false,
              .form = form,
              .showDelete = false},
             [this, patientId, proposal] { saveAllocation(patientId, proposal); });
}

void CaseAllocationController::saveAllocation(const QString &patientId, qint64 proposal)
{
    if (!form() || formSession()->busy() || !form()->validate())
        return;
    const QString doctor = form()->field(doctorField)->value();
    if (doctor.isEmpty()) {
        NoticeCenter::instance().myMaterialBanner(text("Case Taker Required"), text("error"));
        return;
    }
    // The number goes out as text, so 42 is sent as "42". The server may still store another one.
    const QCborMap body{{text("patientId"), patientId},
                        {text("campNumber"), QString::number(proposal)},
                        {text("campSeries"), Session::instance().businessInfoRecord()->newCampSeries},
                        {text("doctor"), doctor}};
    // A refusal ("Already Allocated As ...") means another desk took the patient: the list catches up.
    sendFormRequest(
        {.endpoint = text("custom/assignAllocatedNo"), .method = "POST", .document = body},
        [this] { tab1()->reload(); }, [this] { tab1()->refreshNow(); });
}
