/*
 * Loads the doctor, prescriber, distance category and medicine catalogues from the server and
 * turns them into list models and picker choices. A full load runs in two steps: one request
 * brings three catalogues, which setRecords stores, then fetchMedicineData brings the medicines,
 * and its result decides whether the whole load succeeded. loadEnded then settles the two flags
 * that setRecordsLoading set up at the start. Both setters fill the models and rebuild their
 * choice lists before emitting, so a listener finds the new data complete.
 */
#include "catalogues/catalogues.h"

#include "catalogues/session_choices.h"
#include "lifetime/app_instance.h"
#include "network/api_utils.h"
#include "network/basic_api_provider.h"
#include "notices/notice_center.h"

#include <QCborMap>

using namespace Qt::StringLiterals;

namespace {

// Gives the early exits of fetchRecords the same return type as fetchMedicineData, since one
// lambda must return one type.
QFuture<bool> done(bool completed) { return QtFuture::makeReadyFuture(completed); }

QFuture<Result<ApiReply>> post(const QString &endpoint, const QCborMap &body)
{
    return BasicApiProvider::instance().jsonApi(endpoint, "POST", body, true);
}

QCborMap activeOnly() { return {{u"status"_s, 1}}; }

} // namespace

// The four models are made once and their pointers are not replaced later, which is what lets the
// header declare them as CONSTANT properties; only their contents change.
Catalogues::Catalogues(QObject *parent)
    : QObject(parent),
      m_doctors(RecordListModel::of<Doctor>(this)),
      m_prescribers(RecordListModel::of<Prescriber>(this)),
      m_distanceCategories(RecordListModel::of<DistanceCategory>(this)),
      m_medicines(RecordListModel::of<MedicineInfo>(this))
{}

Catalogues &Catalogues::instance() { return appInstance<Catalogues>(); }

Catalogues *Catalogues::create(QQmlEngine *, QJSEngine *) { return qmlAppInstance<Catalogues>(); }

QFuture<bool> Catalogues::fetchRecords()
{
    // Also clears the failed mark of an earlier attempt, so a repeated load shows as loading
    // again.
    setRecordsLoading(true);
    const auto query = [](const QString &model, const QString &sort) {
        return QCborMap{{u"useModel"_s, model}, {u"useWhere"_s, activeOnly()}, {u"useSort"_s, sort}};
    };
    // The queries stand in the same order as the types given to apiMultipleJsonHelper and the
    // names bound from its result; keep all three in step when adding a catalogue.
    const QCborMap document{
        {u"useData"_s,
         QCborArray{query(u"Doctor"_s, u"doctorName"_s), query(u"DistanceCategory"_s, u"distanceCategory"_s),
                    query(u"Prescriber"_s, u"prescriberName"_s)}}};
    return post(u"common/getMultipleAll"_s, document)
        .then(this,
              [this](const Result<ApiReply> &reply) {
                  if (!reply)
                      return done(false);
                  auto lists = ApiUtils::apiMultipleJsonHelper<Doctor, DistanceCategory, Prescriber>(reply.value());
                  if (!lists) {
                      NoticeCenter::instance().reportUnreadable(lists.error());
                      return done(false);
                  }
                  const auto &[doctors, categories, prescribers] = lists.value();
                  setRecords(doctors, categories, prescribers);
                  // The first three catalogues are already in place here, so they stay updated
                  // even if the medicines then fail and the load counts as failed. The returned
                  // future is nested, which is why unwrap follows.
                  return fetchMedicineData();
              })
        .unwrap()
        .then(this, [this](bool loaded) {
            loadEnded(loaded);
            return loaded;
        });
}

// Leaves recordsLoading and recordsFailed alone; only fetchRecords passes the result on to
// loadEnded. Called by itself, a failure shows only in the returned false, and the previous
// medicines stay.
QFuture<bool> Catalogues::fetchMedicineData()
{
    // Without a page size the server sends the whole catalogue.
    const QCborMap document{
        {u"useModel"_s, u"MedicineInfo"_s}, {u"useWhere"_s, activeOnly()}, {u"useSort"_s, u"valueName"_s}};
    return post(u"common/getAll"_s, document).then(this, [this](const Result<ApiReply> &reply) {
        if (!reply)
            return false;
        const Result<QList<MedicineInfo>> medicines =
            ApiUtils::apiJsonHelper<MedicineInfo>(reply.value(), "MedicineInfo"_L1);
        if (!medicines) {
            NoticeCenter::instance().reportUnreadable(medicines.error());
            return false;
        }
        setMedicines(medicines.value());
        return true;
    });
}

void Catalogues::setRecords(const QList<Doctor> &doctors, const QList<DistanceCategory> &categories,
                            const QList<Prescriber> &prescribers)
{
    m_doctors->replaceRecords(doctors);
    m_distanceCategories->replaceRecords(categories);
    m_prescribers->replaceRecords(prescribers);
    m_doctorChoices.clear();
    for (const Doctor &doctor : doctors)
        m_doctorChoices.append(SessionChoices::doctorChoice(doctor));
    m_prescriberChoices.clear();
    for (const Prescriber &prescriber : prescribers)
        m_prescriberChoices.append(SessionChoices::prescriberChoice(prescriber));
    // One signal serves both choice lists, so it must come after the second loop.
    emit cataloguesChanged();
}

void Catalogues::setMedicines(const QList<MedicineInfo> &medicines)
{
    m_medicines->replaceRecords(medicines);
    m_cabinMedicineChoices.clear();
    m_cabinPosologyChoices.clear();
    m_cabinPosologyItems.clear();
    m_sachitPosologyItems.clear();
    m_vialRepetitionItems.clear();
    // Sorts by exact, case-sensitive valueType. A "CABIN POSOLOGY" record goes into two lists, as
    // a searchable choice and as a dropdown item; a record of another type than these four appears
    // only in m_medicines.
    for (const MedicineInfo &medicine : medicines) {
        if (medicine.valueType == "CABIN MEDICINE"_L1) {
            m_cabinMedicineChoices.append(SessionChoices::medicineChoice(medicine));
        } else if (medicine.valueType == "CABIN POSOLOGY"_L1) {
            m_cabinPosologyChoices.append(SessionChoices::medicineChoice(medicine));
            m_cabinPosologyItems.append(SessionChoices::medicineItem(medicine));
        } else if (medicine.valueType == "SACHIT POSOLOGY"_L1) {
            m_sachitPosologyItems.append(SessionChoices::medicineItem(medicine));
        } else if (medicine.valueType == "VIAL REPETITION"_L1) {
            m_vialRepetitionItems.append(SessionChoices::medicineItem(medicine));
        }
    }
    emit medicinesChanged();
}

void Catalogues::setRecordsLoading(bool loading)
{
    // After a failure both flags are true, so setRecordsLoading(true) gets past this test, clears
    // the failure and signals. Without the second condition a retry would return here and stay
    // marked as failed.
    if (m_recordsLoading == loading && !m_recordsFailed)
        return;
    m_recordsLoading = loading;
    m_recordsFailed = false;
    emit recordsLoadingChanged();
}

void Catalogues::loadEnded(bool loaded)
{
    if (loaded) {
        setRecordsLoading(false);
        return;
    }
    // A failure counts only while a load is under way and not yet marked, so a second failed end
    // emits nothing.
    if (m_recordsFailed || !m_recordsLoading)
        return;
    m_recordsFailed = true;
    emit recordsLoadingChanged();
}

// Reads the records held by the prescriber model, so the result is an empty array before the first
// load or when no prescriber has this cabin id.
QCborArray Catalogues::prescriberFilterOf(const QString &cabinId) const
{
    QCborArray filter;
    for (const Prescriber &prescriber : prescriberList()) {
        if (prescriber.cabinNumber.id == cabinId)
            filter.append(QCborMap{{u"prescribedBy"_s, prescriber.id}});
    }
    return filter;
}

QVariantList Catalogues::stateChoices() const { return SessionChoices::stateChoices(); }

QVariantList Catalogues::favourOfChoices() const { return SessionChoices::favourOfChoices(); }

QVariantList Catalogues::languageChoices() const { return SessionChoices::languageChoices(); }

QVariantList Catalogues::medicineTypeChoices() const { return SessionChoices::medicineTypeChoices(); }
