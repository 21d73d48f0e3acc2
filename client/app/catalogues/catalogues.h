#pragma once

#include "records/camp_records.h"
#include "records/patient_records.h"
#include "records/record_list_model.h"
#include "records/staff_records.h"

#include <QCborArray>
#include <QFuture>
#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

// The camp's catalogues every desk picks from (case takers, prescribers, distance categories,
// medicines) as list models, the choice lists the forms make of them, and the fixed choice lists.
// They are loaded after start-up and after each login, and again after a change to one of them.
//
// A failed load has been reported to the user by the server client (or, for a reply that cannot be
// read, by NoticeCenter::reportUnreadable); it leaves recordsLoading set and sets recordsFailed, so the
// list screens offer to load again instead of waiting without end.
class Catalogues : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

    Q_PROPERTY(bool recordsLoading READ recordsLoading NOTIFY recordsLoadingChanged)
    Q_PROPERTY(bool recordsFailed READ recordsFailed NOTIFY recordsLoadingChanged)
    Q_PROPERTY(RecordListModel *doctors READ doctors CONSTANT)
    Q_PROPERTY(RecordListModel *prescribers READ prescribers CONSTANT)
    Q_PROPERTY(RecordListModel *distanceCategories READ distanceCategories CONSTANT)
    Q_PROPERTY(RecordListModel *medicines READ medicines CONSTANT)
    Q_PROPERTY(QVariantList doctorChoices READ doctorChoices NOTIFY cataloguesChanged)
    Q_PROPERTY(QVariantList prescriberChoices READ prescriberChoices NOTIFY cataloguesChanged)
    Q_PROPERTY(QVariantList cabinMedicineChoices READ cabinMedicineChoices NOTIFY medicinesChanged)
    Q_PROPERTY(QVariantList cabinPosologyChoices READ cabinPosologyChoices NOTIFY medicinesChanged)
    Q_PROPERTY(QVariantList cabinPosologyItems READ cabinPosologyItems NOTIFY medicinesChanged)
    Q_PROPERTY(QVariantList sachitPosologyItems READ sachitPosologyItems NOTIFY medicinesChanged)
    Q_PROPERTY(QVariantList vialRepetitionItems READ vialRepetitionItems NOTIFY medicinesChanged)
    Q_PROPERTY(QVariantList stateChoices READ stateChoices CONSTANT)
    Q_PROPERTY(QVariantList favourOfChoices READ favourOfChoices CONSTANT)
    Q_PROPERTY(QVariantList languageChoices READ languageChoices CONSTANT)
    Q_PROPERTY(QVariantList medicineTypeChoices READ medicineTypeChoices CONSTANT)
    Q_PROPERTY(QString markedDistanceCategory READ markedDistanceCategory CONSTANT)

public:
    // Not default-constructible, so QML takes the application's instance through create().
    explicit Catalogues(QObject *parent);

    static Catalogues &instance();
    static Catalogues *create(QQmlEngine *, QJSEngine *);

    // Case takers, distance categories and prescribers, then the medicines.
    Q_INVOKABLE QFuture<bool> fetchRecords();
    Q_INVOKABLE QFuture<bool> fetchMedicineData();

    // Takes freshly loaded catalogues; the models keep their rows in place.
    void setRecords(const QList<Doctor> &doctors, const QList<DistanceCategory> &categories,
                    const QList<Prescriber> &prescribers);
    void setMedicines(const QList<MedicineInfo> &medicines);

    bool recordsLoading() const { return m_recordsLoading; }
    bool recordsFailed() const { return m_recordsFailed; }
    // Set while a whole session load is under way, before the catalogues are asked for.
    void setRecordsLoading(bool loading);
    // The end of a session or catalogue load: cleared when it succeeded, marked failed otherwise.
    void loadEnded(bool loaded);

    RecordListModel *doctors() const { return m_doctors; }
    RecordListModel *prescribers() const { return m_prescribers; }
    RecordListModel *distanceCategories() const { return m_distanceCategories; }
    RecordListModel *medicines() const { return m_medicines; }

    const QList<Doctor> &doctorList() const { return m_doctors->records<Doctor>(); }
    const QList<Prescriber> &prescriberList() const { return m_prescribers->records<Prescriber>(); }
    const QList<DistanceCategory> &distanceCategoryList() const
    {
        return m_distanceCategories->records<DistanceCategory>();
    }
    const QList<MedicineInfo> &medicineList() const { return m_medicines->records<MedicineInfo>(); }

    QVariantList doctorChoices() const { return m_doctorChoices; }
    QVariantList prescriberChoices() const { return m_prescriberChoices; }
    // {"prescribedBy": id} for each prescriber seated in the cabin account `cabinId`.
    QCborArray prescriberFilterOf(const QString &cabinId) const;
    QVariantList cabinMedicineChoices() const { return m_cabinMedicineChoices; }
    QVariantList cabinPosologyChoices() const { return m_cabinPosologyChoices; }
    QVariantList cabinPosologyItems() const { return m_cabinPosologyItems; }
    QVariantList sachitPosologyItems() const { return m_sachitPosologyItems; }
    QVariantList vialRepetitionItems() const { return m_vialRepetitionItems; }
    QVariantList stateChoices() const;
    QVariantList favourOfChoices() const;
    QVariantList languageChoices() const;
    QVariantList medicineTypeChoices() const;
    // The distance category whose patients the lists mark.
    static QString markedDistanceCategory() { return QStringLiteral("6346e5cecd81c6d6951d3c1b"); }

signals:
    void recordsLoadingChanged();
    void cataloguesChanged();
    void medicinesChanged();

private:
    RecordListModel *m_doctors;
    RecordListModel *m_prescribers;
    RecordListModel *m_distanceCategories;
    RecordListModel *m_medicines;
    bool m_recordsLoading = true;
    bool m_recordsFailed = false;
    QVariantList m_doctorChoices;
    QVariantList m_prescriberChoices;
    QVariantList m_cabinMedicineChoices;
    QVariantList m_cabinPosologyChoices;
    QVariantList m_cabinPosologyItems;
    QVariantList m_sachitPosologyItems;
    QVariantList m_vialRepetitionItems;
};
